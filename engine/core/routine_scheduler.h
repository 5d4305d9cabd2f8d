#pragma once
// Resumes routines whose wait is over. Timed waits sit in two timer wheels
// (scaled and real time) as small records, so a routine that is not due costs
// nothing per frame and a wait allocates nothing; only WaitUntil predicates are
// polled, through a pointer to the awaiter that lives in the routine's frame.

#include <coroutine>
#include <cstdint>
#include <limits>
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
    if (running_ == 0 && ready_.empty() && polled_.empty() && kept_.empty()) {
      scaled_.Pass(time);
      realtime_.Pass(realTime);
      return;
    }
    StepWaiting();
  }
  void StopAll();

  // Called by the awaiters from inside a routine. Zero, negative and NaN
  // durations wait a frame; an infinite one stays until stopped. A record is
  // the bare coroutine: the walk resumes it with no look-up and no check,
  // since a stopped routine's records are taken out before any walk meets them.
  //
  // A routine that a step's walk of due waits resumed and that waits again
  // with the due time of the one before it keeps its record where it is, in
  // the walked list, only giving it the new due time: the walk's list then
  // becomes the bucket of that time as a whole. That is all a routine waking
  // at a steady beat does each time.
  void WaitScaled(std::coroutine_handle<> self, double seconds) {
    if (!(seconds > 0.0)) return WaitNextFrame(self);
    const double due = time_ + seconds;
    if (due == walk_.scaledDue) [[likely]] return walk_.Keep(due);
    WaitTimed(scaled_, due, self);
  }
  void WaitRealtime(std::coroutine_handle<> self, double seconds) {
    if (!(seconds > 0.0)) return WaitNextFrame(self);
    const double due = realTime_ + seconds;
    if (due == walk_.realtimeDue) [[likely]] return walk_.Keep(due);
    WaitTimed(realtime_, due, self);
  }
  void WaitNextFrame(std::coroutine_handle<> self) { nextFrame_.push_back(self); }
  // Polls `test(awaiter)` at every routine step until it holds; the awaiter
  // stays in the suspended routine's frame for as long as it waits.
  void WaitUntil(uint32_t slot, void* awaiter, bool (*test)(void*));
  void WaitRoutine(uint32_t slot, RoutineHandle other);
  // Resumes a waiting routine in the next routine step (async completions).
  void MakeReady(RoutineHandle handle);
  RoutineHandle HandleOf(uint32_t slot) const { return {slot, slots_[slot].generation()}; }
  // Called by a routine as it reaches its end; its frame goes once nothing runs.
  void Ended(uint32_t slot);

  static RoutineScheduler* Current();

 private:
  struct Slot {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    // The generation in the low half (it moves on when the routine's frame
    // goes) and the state in the high half (0 while it runs or waits).
    uint64_t tag = 0;
    uint32_t generation() const { return static_cast<uint32_t>(tag); }
    uint64_t state() const { return tag >> 32; }
    void set_state(uint64_t state) { tag = Tag(generation(), state); }
  };
  // Stopped (or ended) while routines were running: its frame goes once none runs.
  static constexpr uint64_t kStopping = 1;
  static uint64_t Tag(uint32_t generation, uint64_t state) { return generation | state << 32; }
  struct SlotExtra {
    void* awaiter = nullptr;  // of a WaitUntil
    bool (*test)(void*) = nullptr;
    std::vector<RoutineHandle> joiners;  // routines waiting for this one to end
  };
  // A frame that was destroyed while a record may still name it: its memory
  // is kept until the records are taken out, so that no new routine's frame
  // can take its address meanwhile.
  struct KeptFrame {
    void* frame;
    size_t size;
  };
  // The walk of one wheel's due waits. `record` is the record of the routine
  // being resumed, `scaledDue` or `realtimeDue` (NaN otherwise, and NaN until
  // the first routine of the walk waits again) the due time the walked
  // routines that waited again keep in place, `kept` how many did.
  static constexpr double kNoDue = std::numeric_limits<double>::quiet_NaN();
  struct Walk {
    TimerWheel* wheel = nullptr;  // null between walks
    TimerWheel::Entry* record = nullptr;
    double scaledDue = kNoDue, realtimeDue = kNoDue;
    double now = 0.0;  // of the walked clock: a record due later is kept
    bool isScaled = true;
    size_t kept = 0;
    void Keep(double due) {
      record->due = due;
      ++kept;
    }
    double& due() { return isScaled ? scaledDue : realtimeDue; }
  };
  void WaitTimed(TimerWheel& wheel, double due, std::coroutine_handle<> self);
  // Puts the waits kept in place so far into their bucket, before a routine
  // started meanwhile makes waits of its own (first come, first out).
  void FlushKept();
  void Resume(RoutineHandle handle);  // any handle, stale or foreign ones too
  void ResumeFrames(std::vector<std::coroutine_handle<>>& list);
  void DestroyFrame(uint32_t slot);
  void Defer(uint32_t slot, bool mayWait);
  void LeaveOwner(uint32_t slot);
  // Ends what was stopped while routines ran, then takes the records of
  // destroyed frames out of every list and frees the frames. Called whenever
  // no routine is on the stack.
  void Settle();
  void DropKeptRecords();
  bool Live(RoutineHandle h) const {
    return h.slot < slots_.size() && slots_[h.slot].generation() == h.generation && slots_[h.slot].coroutine &&
           slots_[h.slot].state() == 0;
  }
  void StepWaiting();
  void ResumeDue(TimerWheel& wheel, double now, bool isScaled);
  [[gnu::noinline]] void ResumeTaken(TimerWheel& wheel, double now, bool isScaled);
  Walk walk_;

  // Routines are running (a walk, or a routine's first run from Start): a
  // stop then only marks the routine, since it may be on the stack.
  struct Running;
  friend struct Running;
  int running_depth_ = 0;
  std::vector<Slot> slots_;
  std::vector<SlotExtra> extras_;  // by slot, like slots_
  std::vector<uint32_t> freeSlots_;
  TimerWheel scaled_, realtime_;
  TimerWheel::Entries due_;
  std::vector<std::coroutine_handle<>> nextFrame_, nextFrameSwap_;
  std::vector<RoutineHandle> ready_, readySwap_;
  std::vector<RoutineHandle> polled_, polledSwap_;
  std::vector<RoutineHandle> stopping_;  // marked kStopping, to end in Settle
  std::vector<KeptFrame> kept_;
  double time_ = 0.0, realTime_ = 0.0;
  size_t running_ = 0;
};

// ---- the awaiters that a routine's frame calls on every wait ------------------

inline std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
  scheduler->WaitScaled(Handle::from_promise(*this), wait.seconds);
  return {};
}
inline std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
  scheduler->WaitRealtime(Handle::from_promise(*this), wait.seconds);
  return {};
}
inline std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  scheduler->WaitNextFrame(Handle::from_promise(*this));
  return {};
}
inline void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) const noexcept {
  if (RoutineScheduler* scheduler = h.promise().scheduler) scheduler->Ended(h.promise().slot);
}

}  // namespace busway
