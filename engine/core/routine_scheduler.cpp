#include "engine/core/routine_scheduler.h"

#include <cmath>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace busway {
namespace {
RoutineScheduler* current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return current; }

namespace {
// Free frames by size class (64 bytes a step); larger frames go to the heap
// each time. Per thread, so no lock: a frame freed on another thread than the
// one that made it simply joins that thread's lists.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB
struct FreeFrame {
  FreeFrame* next;
};
// Plain data, so it outlives the closer below: frames that end after the
// thread's lists were given back (a world torn down at exit) go straight to
// the heap.
thread_local FreeFrame* freeFrames[kFrameClasses] = {};
thread_local bool framesClosed = false;
struct FrameListsCloser {
  ~FrameListsCloser() {
    framesClosed = true;
    for (FreeFrame*& head : freeFrames) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  }
};
thread_local FrameListsCloser frameListsCloser;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Reused frames would hide a use after the end of a routine from the sanitizer.
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
  if (!kReuseFrames || c >= kFrameClasses || framesClosed) return ::operator new(size);
  (void)&frameListsCloser;  // made on first use in each thread
  if (FreeFrame* head = freeFrames[c]) {
    freeFrames[c] = head->next;
    return head;
  }
  return ::operator new(c * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
  if (!kReuseFrames || c >= kFrameClasses || framesClosed) return ::operator delete(frame);
  (void)&frameListsCloser;
  freeFrames[c] = new (frame) FreeFrame{freeFrames[c]};
}

RoutineScheduler::RoutineScheduler() {
  current = this;
  slots_.reserve(64);
  extras_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  if (current == this) current = nullptr;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    extras_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.coroutine = h;
  s.set_state(0);
  s.owner = owner;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  h.promise().generation = s.generation();
  ++running_;
  RoutineHandle handle{slot, s.generation()};
  if (owner) owner->routines_.push_back(handle);
  ResumeWaiting(handle);  // run to the first wait
  return handle;
}

// Resumes a routine from one of the scheduler's own lists. Their records only
// ever name slots of this scheduler, which never gives slots back, so the
// slot's tag alone tells a waiting routine from a stopped one.
inline void RoutineScheduler::ResumeWaiting(RoutineHandle handle) {
  Slot& s = slots_[handle.slot];
  const uint64_t waiting = Tag(handle.generation, 0), running = Tag(handle.generation, kOnStack);
  if (s.tag != waiting) [[unlikely]] {
    // A stale record, or one whose routine was stopped (it waits, so it is not on the stack).
    if (s.generation() == handle.generation) Finish(handle.slot);
    return;
  }
  s.tag = running;
  s.coroutine.resume();
  // slots_ may have grown while the routine ran; look the slot up again.
  Slot& after = slots_[handle.slot];
  if (after.tag != running) [[unlikely]] {  // it ended or was stopped
    after.set_state(0);
    return Finish(handle.slot);
  }
  after.tag = waiting;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
  if (Live(handle)) ResumeWaiting(handle);
}

void RoutineScheduler::Finish(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.coroutine) return;
  if (s.state() & kOnStack) {
    // Stopped while it (or a routine it started) is running: tear down once it suspends.
    s.set_state(s.state() | kStopRequested);
    return;
  }
  Routine::Handle h = s.coroutine;
  s.coroutine = {};
  SlotExtra& x = extras_[slot];
  x.awaiter = nullptr;
  x.test = nullptr;
  RoutineHandle self{slot, s.generation()};
  if (s.owner) {
    auto& list = s.owner->routines_;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == self) {
        list[i] = list.back();
        list.pop_back();
        break;
      }
    }
  }
  s.owner = nullptr;
  s.tag = Tag(s.generation() + 1, 0);
  std::vector<RoutineHandle> joiners;
  joiners.swap(x.joiners);
  freeSlots_.push_back(slot);
  --running_;
  h.destroy();  // may run destructors of locals; the slot is already free
  for (auto j : joiners) MakeReady(j);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Live(handle)) Finish(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Live(handle); }

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].coroutine) Finish(i);
  }
}

void RoutineScheduler::WaitUntil(uint32_t slot, void* awaiter, bool (*test)(void*)) {
  extras_[slot].awaiter = awaiter;
  extras_[slot].test = test;
  polled_.push_back(HandleOf(slot));
}

void RoutineScheduler::WaitRoutine(uint32_t slot, RoutineHandle other) {
  if (Live(other)) {
    extras_[other.slot].joiners.push_back(HandleOf(slot));
  } else {
    WaitNextFrame(HandleOf(slot));
  }
}

void RoutineScheduler::MakeReady(RoutineHandle handle) { ready_.push_back(handle); }

void RoutineScheduler::ResumeDue(TimerWheel& wheel, double now) {
  if (wheel.size() == 0) return wheel.Pass(now);
  // Taken out first: a routine resumed here that waits again lands in the
  // wheel, never in the list being walked.
  wheel.TakeDue(now, due_);
  if (!due_.empty()) ResumeTaken();
}

// Out of line, so that a step with nothing due stays a few loads.
void RoutineScheduler::ResumeTaken() {
  for (const TimerWheel::Entry& e : due_) ResumeWaiting(e.handle);
  due_.clear();
}

void RoutineScheduler::StepWaiting() {
  // Lists are swapped out first so that a routine that waits again resumes
  // next frame. Most frames find most lists empty and leave them be.
  if (!ready_.empty()) {
    readySwap_.swap(ready_);
    for (auto h : readySwap_) Resume(h);
    readySwap_.clear();
  }
  if (!nextFrame_.empty()) {
    nextFrameSwap_.swap(nextFrame_);
    for (auto h : nextFrameSwap_) ResumeWaiting(h);
    nextFrameSwap_.clear();
  }

  ResumeDue(scaled_, time_);
  ResumeDue(realtime_, realTime_);

  if (polled_.empty()) return;
  polledSwap_.swap(polled_);
  for (auto h : polledSwap_) {
    if (!Live(h)) continue;
    SlotExtra& x = extras_[h.slot];
    bool done = !x.test || x.test(x.awaiter);
    if (!Live(h)) continue;  // the predicate may have stopped it
    if (done) {
      extras_[h.slot].awaiter = nullptr;
      extras_[h.slot].test = nullptr;
      Resume(h);
    } else {
      polled_.push_back(h);
    }
  }
  polledSwap_.clear();
}

// ---- awaiters --------------------------------------------------------------

void WaitUntilBase::Poll(Routine::Handle h, void* awaiter, bool (*test)(void*)) {
  h.promise().scheduler->WaitUntil(h.promise().slot, awaiter, test);
}
bool WaitForRoutine::await_ready() const noexcept {
  auto* s = RoutineScheduler::Current();
  return !s || !s->IsRunning(routine);
}
void WaitForRoutine::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->WaitRoutine(h.promise().slot, routine);
}
bool AsyncAwaiter::await_ready() const noexcept { return !op || op->isDone(); }
void AsyncAwaiter::await_suspend(Routine::Handle h) const {
  op->waiters_.push_back(h.promise().scheduler->HandleOf(h.promise().slot));
}
AsyncAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return AsyncAwaiter{std::move(op)}; }

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  if (auto* s = RoutineScheduler::Current()) {
    for (auto h : waiters_) s->MakeReady(h);
  }
  waiters_.clear();
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& c : callbacks) c();
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (done_) {
    callback();
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

}  // namespace busway
