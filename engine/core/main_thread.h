#pragma once
// Hand-over from other threads: posted callbacks run on the main thread at the
// start of the next frame, in the order they were posted.

#include <atomic>
#include <functional>

namespace busway {

class MainThread {
 public:
  static void Post(std::function<void()> callback);
  // Inline: most frames find nothing posted and take no lock.
  static void RunPending() {
    if (posted_.load(std::memory_order_acquire)) RunPosted();
  }
  static bool IsMainThread();
  // The frame loop's thread claims the main-thread role.
  static void ClaimCurrentThread();
  static size_t PendingCount();
  static void Clear();

 private:
  // Runs everything posted so far; callbacks posted meanwhile wait for the next call.
  static void RunPosted();
  // Set under the queue's lock when something is posted.
  static inline std::atomic<bool> posted_{false};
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
  // false on timeout. Most frames start with nothing in flight: no lock, no
  // reading of the clock, and no call.
  static bool WaitIdle(double maxSeconds) {
    return outstanding_.load(std::memory_order_acquire) == 0 || WaitForWork(maxSeconds);
  }

  // Begin on construction, End on destruction.
  class Scope {
   public:
    Scope() { Begin(); }
    ~Scope() { End(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

 private:
  static bool WaitForWork(double maxSeconds);
  // Changed under the work lock; read without it for the frame's quick check.
  static inline std::atomic<int> outstanding_{0};
};

}  // namespace busway
