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
  // Most frames of most games have nothing waiting at all: that costs a few
  // loads here, and the walk stays out of line.
  void Step(double time, double realTime) {
    time_ = time;
    realTime_ = realTime;
    if (ready_.empty() && nextFrame_.empty() && polled_.empty() && scaled_.size() == 0 && realtime_.size() == 0) {
      scaled_.Pass(time);
      realtime_.Pass(realTime);
      return;
    }
    StepWaiting();
  }
  void StopAll();

  // Called by the awaiters from inside a routine. Zero, negative and NaN
  // durations wait a frame; an infinite one stays until stopped.
  void WaitScaled(RoutineHandle self, double seconds) {
    if (!(seconds > 0.0)) return WaitNextFrame(self);
    scaled_.Add(time_ + seconds, self);
  }
  void WaitRealtime(RoutineHandle self, double seconds) {
    if (!(seconds > 0.0)) return WaitNextFrame(self);
    realtime_.Add(realTime_ + seconds, self);
  }
  void WaitNextFrame(RoutineHandle self) { nextFrame_.push_back(self); }
  // Polls `test(awaiter)` at every routine step until it holds; the awaiter
  // stays in the suspended routine's frame for as long as it waits.
  void WaitUntil(uint32_t slot, void* awaiter, bool (*test)(void*));
  void WaitRoutine(uint32_t slot, RoutineHandle other);
  // Resumes a waiting routine in the next routine step (async completions).
  void MakeReady(RoutineHandle handle);
  RoutineHandle HandleOf(uint32_t slot) const { return {slot, slots_[slot].generation()}; }
  // Called by a routine as it reaches its end, so that a resume learns it
  // without asking the coroutine.
  void Ended(uint32_t slot) { slots_[slot].tag |= kEnded << 32; }

  static RoutineScheduler* Current();

 private:
  // What a resume reads, kept small and apart from the rest so that a step
  // over many routines walks little memory. The owner sits here too, which
  // makes a slot 24 bytes: a stride unlike the wheel's 16-byte records, so
  // that the look-ups of a walk do not keep the page offset of the bucket the
  // resumed routines fill (see TimerWheel::Entries::PlaceApartFrom).
  struct Slot {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    // The generation in the low half (it moves on when the routine ends, so a
    // match means the routine still runs) and the state in the high half (0
    // while it waits): one compare tells that a record's routine may resume.
    uint64_t tag = 0;
    uint32_t generation() const { return static_cast<uint32_t>(tag); }
    uint64_t state() const { return tag >> 32; }
    void set_state(uint64_t state) { tag = Tag(generation(), state); }
  };
  // Being resumed right now (possibly nested); stopped meanwhile; at its end.
  static constexpr uint64_t kOnStack = 1, kStopRequested = 2, kEnded = 4;
  static uint64_t Tag(uint32_t generation, uint64_t state) { return generation | state << 32; }
  struct SlotExtra {
    void* awaiter = nullptr;  // of a WaitUntil
    bool (*test)(void*) = nullptr;
    std::vector<RoutineHandle> joiners;  // routines waiting for this one to end
  };
  void Resume(RoutineHandle handle);  // any handle, stale or foreign ones too
  void ResumeWaiting(RoutineHandle handle);
  void Finish(uint32_t slot);
  bool Live(RoutineHandle h) const {
    return h.slot < slots_.size() && slots_[h.slot].generation() == h.generation && slots_[h.slot].coroutine;
  }
  void StepWaiting();
  void ResumeDue(TimerWheel& wheel, double now);
  [[gnu::noinline]] void ResumeTaken();

  std::vector<Slot> slots_;
  std::vector<SlotExtra> extras_;  // by slot, like slots_
  std::vector<uint32_t> freeSlots_;
  TimerWheel scaled_, realtime_;
  TimerWheel::Entries due_;
  std::vector<RoutineHandle> nextFrame_, nextFrameSwap_;
  std::vector<RoutineHandle> ready_, readySwap_;
  std::vector<RoutineHandle> polled_, polledSwap_;
  double time_ = 0.0, realTime_ = 0.0;
  size_t running_ = 0;
};

// ---- the awaiters that a routine's frame calls on every wait ------------------

inline void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitScaled(h.promise().self(), seconds);
}
inline void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitRealtime(h.promise().self(), seconds);
}
inline void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) const noexcept {
  if (RoutineScheduler* scheduler = h.promise().scheduler) scheduler->Ended(h.promise().slot);
}
inline void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitNextFrame(h.promise().self());
}

}  // namespace busway
