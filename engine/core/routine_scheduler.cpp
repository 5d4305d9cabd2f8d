#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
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
struct FreeFrameNode {
  FreeFrameNode* next;
};
// Plain data, so it outlives the closer below: frames that end after the
// thread's lists were given back (a world torn down at exit) go straight to
// the heap.
thread_local FreeFrameNode* freeFrames[kFrameClasses] = {};
thread_local bool framesClosed = false;
struct FrameListsCloser {
  ~FrameListsCloser() {
    framesClosed = true;
    for (FreeFrameNode*& head : freeFrames) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  }
};
thread_local FrameListsCloser frameListsCloser;

#if defined(__SANITIZE_ADDRESS__)
// Reused frames would hide a use after the end of a routine from the sanitizer.
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif

// The frame being destroyed whose memory is to be kept (see KeptFrame): its
// operator delete records the size and frees nothing.
thread_local void* keepFrame = nullptr;
thread_local std::size_t keptSize = 0;

void FreeFrame(void* frame, std::size_t size) noexcept {
  std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
  if (!kReuseFrames || c >= kFrameClasses || framesClosed) return ::operator delete(frame);
  (void)&frameListsCloser;
  freeFrames[c] = new (frame) FreeFrameNode{freeFrames[c]};
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
  if (!kReuseFrames || c >= kFrameClasses || framesClosed) return ::operator new(size);
  (void)&frameListsCloser;  // made on first use in each thread
  if (FreeFrameNode* head = freeFrames[c]) {
    freeFrames[c] = head->next;
    return head;
  }
  return ::operator new(c * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (frame == keepFrame) {
    keptSize = size;
    return;
  }
  FreeFrame(frame, size);
}

RoutineScheduler::RoutineScheduler() {
  current = this;
  slots_.reserve(64);
  extras_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  scaled_.Clear();
  realtime_.Clear();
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

// Routines run while one lives: a stop then waits for Settle, which runs
// when the outermost one ends, with no routine left on the stack.
struct RoutineScheduler::Running {
  RoutineScheduler& s;
  explicit Running(RoutineScheduler& scheduler) : s(scheduler) { ++s.running_depth_; }
  ~Running() {
    if (--s.running_depth_ == 0) s.Settle();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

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
  ++running_;
  RoutineHandle handle{slot, s.generation()};
  if (owner) owner->routines_.push_back(handle);
  // Started by a walked routine: the new one's waits are its own, made after
  // those kept in place so far.
  FlushKept();
  TimerWheel::Entry* const walked = std::exchange(walk_.record, nullptr);
  {
    Running running(*this);
    h.resume();  // run to the first wait
  }
  walk_.record = walked;
  return handle;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
  if (Live(handle)) slots_[handle.slot].coroutine.resume();
}

// A routine at its end has no record anywhere (it is running), so nothing
// needs taking out of the lists.
void RoutineScheduler::Ended(uint32_t slot) {
  if (slots_[slot].state() == 0) Defer(slot, false);
}

// Takes the routine out of its owner's list (order there does not matter).
void RoutineScheduler::LeaveOwner(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.owner) return;
  auto& list = s.owner->routines_;
  const RoutineHandle self{slot, s.generation()};
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == self) {
      list[i] = list.back();
      list.pop_back();
      break;
    }
  }
  s.owner = nullptr;
}

// Marks the routine as stopped (no longer running for anyone who asks) and
// leaves its owner; its frame goes in Settle. Its records in the lists being
// walked right now become no-ops, so the walk does not meet it.
void RoutineScheduler::Defer(uint32_t slot, bool mayWait) {
  Slot& s = slots_[slot];
  s.set_state(kStopping);
  stopping_.push_back({slot, s.generation()});
  LeaveOwner(slot);
  if (!mayWait) return;
  const std::coroutine_handle<> frame = s.coroutine;
  for (TimerWheel::Entry& e : due_) {
    if (e.frame == frame) e.frame = std::noop_coroutine();
  }
  for (std::coroutine_handle<>& f : nextFrameSwap_) {
    if (f == frame) f = std::noop_coroutine();
  }
}

// Destroys a suspended routine's frame, keeping its memory until its records
// are taken out (DropKeptRecords), and wakes those that waited for it.
void RoutineScheduler::DestroyFrame(uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle h = s.coroutine;
  s.coroutine = {};
  SlotExtra& x = extras_[slot];
  x.awaiter = nullptr;
  x.test = nullptr;
  LeaveOwner(slot);
  s.tag = Tag(s.generation() + 1, 0);
  std::vector<RoutineHandle> joiners;
  joiners.swap(x.joiners);
  freeSlots_.push_back(slot);
  --running_;
  void* frame = h.address();
  void* const outer = std::exchange(keepFrame, frame);
  keptSize = 0;
  h.destroy();  // may run destructors of locals, which may stop others; the slot is already free
  kept_.push_back({frame, keptSize});
  keepFrame = outer;
  for (auto j : joiners) MakeReady(j);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!Live(handle)) return;
  // Its records go before the next walk (Settle), all of a burst of stops at once.
  if (running_depth_ > 0) return Defer(handle.slot, true);
  DestroyFrame(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Live(handle); }

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].coroutine) {
      if (running_depth_ > 0) {
        if (slots_[i].state() == 0) Defer(i, true);
      } else {
        DestroyFrame(i);
      }
    }
  }
  if (running_depth_ == 0) Settle();
}

void RoutineScheduler::Settle() {
  // Ending one may stop others (its locals' destructors): go on until none is left.
  while (!stopping_.empty()) {
    std::vector<RoutineHandle> stopping;
    stopping.swap(stopping_);
    for (RoutineHandle h : stopping) {
      if (h.slot < slots_.size() && slots_[h.slot].generation() == h.generation && slots_[h.slot].coroutine) {
        DestroyFrame(h.slot);
      }
    }
  }
  if (!kept_.empty()) DropKeptRecords();
}

void RoutineScheduler::DropKeptRecords() {
  std::sort(kept_.begin(), kept_.end(), [](const KeptFrame& a, const KeptFrame& b) { return a.frame < b.frame; });
  auto gone = [this](std::coroutine_handle<> frame) {
    void* address = frame.address();
    auto it = std::lower_bound(kept_.begin(), kept_.end(), address,
                               [](const KeptFrame& k, void* a) { return k.frame < a; });
    return it != kept_.end() && it->frame == address;
  };
  scaled_.RemoveIf(gone);
  realtime_.RemoveIf(gone);
  for (TimerWheel::Entry& e : due_) {
    if (gone(e.frame)) e.frame = std::noop_coroutine();
  }
  for (auto* list : {&nextFrame_, &nextFrameSwap_}) list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  for (const KeptFrame& k : kept_) FreeFrame(k.frame, k.size);
  kept_.clear();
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
    WaitNextFrame(slots_[slot].coroutine);
  }
}

void RoutineScheduler::MakeReady(RoutineHandle handle) { ready_.push_back(handle); }

void RoutineScheduler::ResumeDue(TimerWheel& wheel, double now, bool isScaled) {
  // Taken out first: a routine resumed here that waits again lands in the
  // wheel (or keeps its record here, which goes into the wheel as a whole).
  wheel.TakeDue(now, due_);
  if (!due_.empty()) ResumeTaken(wheel, now, isScaled);
}

// Out of line, so that a step with nothing due stays a few loads. The records
// are the coroutines themselves, and none of a stopped routine is left here
// (Defer and DropKeptRecords see to it): a resume is a call and no more.
void RoutineScheduler::ResumeTaken(TimerWheel& wheel, double now, bool isScaled) {
  walk_.wheel = &wheel;
  walk_.isScaled = isScaled;
  walk_.now = now;
  walk_.kept = 0;
  {
    Running running(*this);
    // Four a turn: the loop's own step, compare and branch, three of the
    // seven instructions the walk adds to a resume, are paid once for four.
#pragma GCC unroll 4
    for (TimerWheel::Entry& e : due_) {
      walk_.record = &e;
      e.frame.resume();
    }
    walk_.record = nullptr;
  }
  // The records kept in place all have one due time, later than the walk's
  // clock; the others (due no later) were resumed and waited elsewhere.
  const double kept = walk_.due();
  walk_.due() = kNoDue;
  walk_.wheel = nullptr;
  if (walk_.kept > 0) {
    if (walk_.kept != due_.size()) {
      size_t n = 0;
      for (const TimerWheel::Entry& e : due_) {
        if (e.due > now) due_[n++] = e;
      }
      due_.Shrink(n);
    }
    wheel.PutBlock(kept, due_);
  }
  due_.clear();
}

void RoutineScheduler::WaitTimed(TimerWheel& wheel, double due, std::coroutine_handle<> self) {
  // The first routine of a walk to wait again sets the time the others keep in place.
  if (walk_.record && walk_.wheel == &wheel && walk_.record->frame == self && std::isnan(walk_.due()) &&
      due > walk_.now && wheel.WithinReach(due)) {
    walk_.due() = due;
    return walk_.Keep(due);
  }
  wheel.Add(due, self);
}

void RoutineScheduler::FlushKept() {
  if (!walk_.wheel || std::isnan(walk_.due())) return;
  TimerWheel::Entries block;
  for (TimerWheel::Entry& e : due_) {
    if (e.due > walk_.now) {
      block.push_back(e);
      e.due = -std::numeric_limits<double>::infinity();  // resumed already: dropped at the walk's end
    }
  }
  walk_.wheel->PutBlock(walk_.due(), block);
  walk_.due() = kNoDue;
  walk_.kept = 0;
}

void RoutineScheduler::ResumeFrames(std::vector<std::coroutine_handle<>>& list) {
  {
    Running running(*this);
    for (std::coroutine_handle<> f : list) f.resume();
  }
  list.clear();
}

void RoutineScheduler::StepWaiting() {
  Settle();
  // Lists are swapped out first so that a routine that waits again resumes
  // next frame. Most frames find most lists empty and leave them be.
  if (!ready_.empty()) {
    readySwap_.swap(ready_);
    {
      Running running(*this);
      for (auto h : readySwap_) Resume(h);
    }
    readySwap_.clear();
  }
  if (!nextFrame_.empty()) {
    nextFrameSwap_.swap(nextFrame_);
    ResumeFrames(nextFrameSwap_);
  }

  ResumeDue(scaled_, time_, true);
  ResumeDue(realtime_, realTime_, false);

  if (polled_.empty()) return;
  polledSwap_.swap(polled_);
  {
    Running running(*this);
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
