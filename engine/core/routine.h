#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     cover->SetActive(true);
//     co_await WaitForSecondsRealtime{2};
//     cover->SetActive(false);
//   }
//   StartCoroutine(Blink());
//
// A routine runs up to its first wait as soon as it is started. Scaled waits
// follow Time::time (they stand still at time scale 0), real-time waits follow
// the unscaled clock. Stopping the routine, deactivating its owner's object or
// destroying its owner ends it: the coroutine frame is destroyed at its wait.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/routine_handle.h"

namespace busway {

class AsyncOperation;
class RoutineScheduler;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct NextFrame;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = UINT32_MAX;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspends at the end and tells the scheduler, which then destroys the frame.
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) const noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    // The timed and next-frame waits are made here, where the promise is at
    // hand, so that a routine's code does not load its own handle back from
    // its frame; the routine then suspends. Every other wait awaits as written.
    std::suspend_always await_transform(WaitForSeconds wait);
    std::suspend_always await_transform(WaitForSecondsRealtime wait);
    std::suspend_always await_transform(NextFrame wait);
    template <class Awaitable>
    Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
      return static_cast<Awaitable&&>(awaitable);
    }
    void return_void() {}
    void unhandled_exception();
    // Frames come from per-size free lists: a routine that is started again and
    // again (a blink, a countdown) reuses the frame of the last one that ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Waits in scaled game time. Zero, negative or NaN durations wait one frame.
struct WaitForSeconds {
  double seconds;
};

// Waits in real (unscaled) time: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
  double seconds;
};

// Resumes in the next frame's routine step.
struct NextFrame {};

// Resumes in the first routine step (from the next frame on) in which the
// predicate holds. The predicate is kept as given, in the routine's frame.
struct WaitUntilBase {
  static void Poll(Routine::Handle h, void* awaiter, bool (*test)(void*));
};
template <class Predicate>
struct WaitUntil {
  Predicate predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    WaitUntilBase::Poll(h, this, [](void* self) {
      return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate());
    });
  }
  void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// Resumes when another routine has ended (at once if it already has).
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Awaiting an asynchronous operation resumes in the routine step after it is done.
struct AsyncAwaiter {
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
AsyncAwaiter operator co_await(std::shared_ptr<AsyncOperation> op);

}  // namespace busway

// The timed waits and the next-frame wait are defined with the scheduler, inline,
// so that every routine that awaits them sees their bodies.
#include "engine/core/routine_scheduler.h"
