#pragma once
// Something that completes in a later frame (an asynchronous scene load, a
// fetch). Completed on the main thread; routines can co_await it.

#include <functional>
#include <vector>

#include "engine/core/routine.h"

namespace busway {

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  void set_progress(float p) { progress_ = p; }

  // Main thread only. Resumes every routine awaiting this operation and runs the
  // completion callbacks once.
  void Complete();
  void OnCompleted(std::function<void()> callback);

 private:
  friend struct AsyncAwaiter;
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<RoutineHandle> waiters_;
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace busway
