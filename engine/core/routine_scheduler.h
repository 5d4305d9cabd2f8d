#pragma once
// Resumes routines whose wait is over. Timed waits sit in two min-heaps (scaled
// and real time), so a routine that is not due costs nothing per frame; only
// WaitUntil predicates are polled.

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/routine.h"

namespace busway {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return running_; }

  // The routine step of a frame: `time` is scaled game time, `realTime` unscaled.
  void Step(double time, double realTime);
  void StopAll();

  // Called by the awaiters from inside a routine.
  void WaitScaled(uint32_t slot, double seconds);
  void WaitRealtime(uint32_t slot, double seconds);
  void WaitNextFrame(uint32_t slot);
  void WaitUntil(uint32_t slot, std::function<bool()> predicate);
  void WaitRoutine(uint32_t slot, RoutineHandle other);
  // Resumes a waiting routine in the next routine step (async completions).
  void MakeReady(RoutineHandle handle);
  RoutineHandle HandleOf(uint32_t slot) const { return {slot, slots_[slot].generation}; }

  static RoutineScheduler* Current();

 private:
  struct Slot {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    uint32_t generation = 0;
    bool stopRequested = false;
    bool onStack = false;  // being resumed right now (possibly nested)
    std::function<bool()> predicate;
    std::vector<RoutineHandle> joiners;  // routines waiting for this one to end
  };
  struct Timed {
    double due;
    uint64_t order;  // FIFO among equal due times, for determinism
    RoutineHandle handle;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  void Resume(RoutineHandle handle);
  void Finish(uint32_t slot);
  bool Live(RoutineHandle h) const {
    return h.slot < slots_.size() && slots_[h.slot].generation == h.generation && slots_[h.slot].coroutine;
  }
  void ResumeDue(TimedHeap& heap, double now);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  TimedHeap scaled_, realtime_;
  std::vector<RoutineHandle> nextFrame_, nextFrameSwap_;
  std::vector<RoutineHandle> ready_, readySwap_;
  std::vector<RoutineHandle> polled_, polledSwap_;
  double time_ = 0.0, realTime_ = 0.0;
  uint64_t order_ = 0;
  size_t running_ = 0;
};

}  // namespace busway
