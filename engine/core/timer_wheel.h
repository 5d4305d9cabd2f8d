#pragma once
// TimerWheel: the waits of one clock (scaled or real), as small records in
// buckets of 1/64 s. A step visits only the buckets its clock passed, so waits
// that are not due cost nothing; waits beyond the wheel's four seconds sit in
// a min-heap until they come within reach. What is due comes out in the order
// of due time, first come first out on equal times, as a heap would give it.
// Nothing allocates once the buckets have grown to the game's usual load.

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace busway {

class TimerWheel {
 public:
  struct Entry {
    double due;
    RoutineHandle handle;
  };

  TimerWheel();
  void Add(double due, RoutineHandle handle) {
    ++size_;
    // Waits from before the last step (a clock set back) go to its bucket;
    // buckets are filtered by due time anyway.
    int64_t tick = TickOf(due);
    // Waits made in one step mostly share a due tick: no search for their bucket.
    if (tick == lastTick_) return last_->Push(Entry{due, handle});
    if (tick < cursor_) tick = cursor_;
    if (tick - cursor_ >= kBuckets) return AddFar(due, handle);
    last_ = &BucketAt(tick);
    lastTick_ = tick;
    last_->Push(Entry{due, handle});
  }
  // Moves every wait due at `now` into `out` (cleared first), in order.
  void TakeDue(double now, std::vector<Entry>& out);
  void Clear();
  size_t size() const { return size_; }

 private:
  static constexpr int64_t kBuckets = 256;
  static constexpr uint64_t kMask = kBuckets - 1;
  static constexpr double kTicksPerSecond = 64.0;  // a power of two: exact ticks
  static int64_t TickOf(double due) {
    // Truncation is the floor here: nothing waits before the clock's zero.
    // Far beyond any game's run (and infinity) clamps; the heap keeps those.
    constexpr double kLimit = 4.0e18;
    double tick = due * kTicksPerSecond;
    return tick < kLimit ? (tick > 0.0 ? static_cast<int64_t>(tick) : 0) : static_cast<int64_t>(kLimit);
  }
  struct Bucket {
    std::vector<Entry> entries;
    double latest = 0.0;    // the largest due time in it
    bool outOfOrder = false;  // a wait came after a later one
    void Push(const Entry& e) {
      if (entries.empty()) {
        latest = e.due;
        outOfOrder = false;
      } else if (e.due < latest) {
        outOfOrder = true;
      } else {
        latest = e.due;
      }
      entries.push_back(e);
    }
  };
  struct Far {
    double due;
    uint64_t order;  // first come first out among equal due times
    RoutineHandle handle;
  };
  void AddFar(double due, RoutineHandle handle);
  void Bring(int64_t nowTick);
  // An empty bucket holds no storage: it takes the most recently freed one,
  // so a few warm buffers serve the whole wheel.
  Bucket& BucketAt(int64_t tick) {
    Bucket& bucket = buckets_[static_cast<uint64_t>(tick) & kMask];
    if (bucket.entries.capacity() == 0 && !spare_.empty()) {
      bucket.entries.swap(spare_.back());
      spare_.pop_back();
    }
    return bucket;
  }
  void Release(std::vector<Entry>& entries) {
    if (entries.capacity() == 0) return;
    entries.clear();
    spare_.push_back(std::move(entries));
    entries = std::vector<Entry>();
  }

  std::vector<Bucket> buckets_;
  std::vector<std::vector<Entry>> spare_;  // freed bucket storage, warmest last
  std::vector<Far> far_;  // min-heap by (due, order)
  int64_t cursor_ = 0;    // the tick of the last step: nothing earlier waits
  int64_t lastTick_ = -1;  // the bucket the last wait went to, until the next step
  Bucket* last_ = nullptr;
  uint64_t order_ = 0;
  size_t size_ = 0;
};

}  // namespace busway
