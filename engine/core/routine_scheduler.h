#pragma once
// Resumes routines whose wait is over. Timed waits sit in two timer wheels
// (scaled and real time) as small records, so a routine that is not due costs
// nothing per frame and a wait allocates nothing; only WaitUntil predicates are
// polled, through a pointer to the awaiter that lives in the routine's frame.

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/timer_wheel.h"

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
  void WaitScaled(RoutineHandle self, double seconds);
  void WaitRealtime(RoutineHandle self, double seconds);
  void WaitNextFrame(uint32_t slot);
  // Polls `test(awaiter)` at every routine step until it holds; the awaiter
  // stays in the suspended routine's frame for as long as it waits.
  void WaitUntil(uint32_t slot, void* awaiter, bool (*test)(void*));
  void WaitRoutine(uint32_t slot, RoutineHandle other);
  // Resumes a waiting routine in the next routine step (async completions).
  void MakeReady(RoutineHandle handle);
  RoutineHandle HandleOf(uint32_t slot) const { return {slot, slots_[slot].generation}; }

  static RoutineScheduler* Current();

 private:
  // What a resume reads, kept small and apart from the rest so that a step
  // over many routines walks little memory.
  struct Slot {
    Routine::Handle coroutine;
    uint32_t generation = 0;
    bool stopRequested = false;
    bool onStack = false;  // being resumed right now (possibly nested)
  };
  struct SlotExtra {
    Component* owner = nullptr;
    void* awaiter = nullptr;  // of a WaitUntil
    bool (*test)(void*) = nullptr;
    std::vector<RoutineHandle> joiners;  // routines waiting for this one to end
  };
  void Resume(RoutineHandle handle);
  void Finish(uint32_t slot);
  bool Live(RoutineHandle h) const {
    return h.slot < slots_.size() && slots_[h.slot].generation == h.generation && slots_[h.slot].coroutine;
  }
  void ResumeDue(TimerWheel& wheel, double now);

  std::vector<Slot> slots_;
  std::vector<SlotExtra> extras_;  // by slot, like slots_
  std::vector<uint32_t> freeSlots_;
  TimerWheel scaled_, realtime_;
  std::vector<TimerWheel::Entry> due_;
  std::vector<RoutineHandle> nextFrame_, nextFrameSwap_;
  std::vector<RoutineHandle> ready_, readySwap_;
  std::vector<RoutineHandle> polled_, polledSwap_;
  double time_ = 0.0, realTime_ = 0.0;
  size_t running_ = 0;
};

}  // namespace busway
