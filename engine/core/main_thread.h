#pragma once
// Hand-over from other threads: posted callbacks run on the main thread at the
// start of the next frame, in the order they were posted.

#include <functional>

namespace busway {

class MainThread {
 public:
  static void Post(std::function<void()> callback);
  static bool IsMainThread();
  // The frame loop's thread claims the main-thread role.
  static void ClaimCurrentThread();
  // Runs everything posted so far; callbacks posted meanwhile wait for the next call.
  static void RunPending();
  static size_t PendingCount();
  static void Clear();
};

// Real input/output that the game started (a file or HTTP fetch, an advert
// network's event) and that a deterministic run waits for before its next frame,
// so that I/O takes no time on the manual clock.
class BackgroundWork {
 public:
  static void Begin();
  static void End();
  static int Outstanding();
  // Blocks until no work is outstanding or `maxSeconds` of real time pass;
  // false on timeout.
  static bool WaitIdle(double maxSeconds);

  // Begin on construction, End on destruction.
  class Scope {
   public:
    Scope() { Begin(); }
    ~Scope() { End(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace busway
