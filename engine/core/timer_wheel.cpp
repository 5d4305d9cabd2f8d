#include "engine/core/timer_wheel.h"

#include <algorithm>

namespace busway {
namespace {
bool EarlierDue(const TimerWheel::Entry& a, const TimerWheel::Entry& b) { return a.due < b.due; }
}  // namespace

TimerWheel::TimerWheel() : buckets_(kBuckets) { spare_.reserve(kBuckets + 1); }

// std::push_heap keeps the largest on top: "later" makes it a min-heap.
static bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

void TimerWheel::AddFar(double due, RoutineHandle handle) {
  far_.push_back(Far{due, order_++, handle});
  std::push_heap(far_.begin(), far_.end(), Later<Far, Far>);
}

// Far waits that came within reach join the wheel, earliest first, so that
// they stay ahead of the waits added straight to their buckets later on.
// Ticks past `now` alias buckets of this step harmlessly: they are filtered
// by due time.
void TimerWheel::Bring(int64_t nowTick) {
  while (!far_.empty() && TickOf(far_.front().due) - nowTick < kBuckets) {
    std::pop_heap(far_.begin(), far_.end(), Later<Far, Far>);
    const Far& f = far_.back();
    int64_t tick = std::max(TickOf(f.due), nowTick);
    BucketAt(tick).Push(Entry{f.due, f.handle});
    far_.pop_back();
  }
}

void TimerWheel::TakeDue(double now, std::vector<Entry>& out) {
  out.clear();
  lastTick_ = -1;
  const int64_t nowTick = std::max(TickOf(now), cursor_);
  const int64_t from = cursor_;
  cursor_ = nowTick;
  if (size_ == 0) return;
  Bring(nowTick);
  const int64_t last = std::min(nowTick, from + kBuckets - 1);
  bool sorted = true;
  for (int64_t tick = from; tick <= last; ++tick) {
    Bucket& bucket = buckets_[static_cast<uint64_t>(tick) & kMask];
    std::vector<Entry>& entries = bucket.entries;
    if (entries.empty()) continue;
    // Usually every wait in a bucket is due, in order: taken whole.
    if (bucket.latest <= now) {
      sorted = sorted && !bucket.outOfOrder && (out.empty() || !(entries.front().due < out.back().due));
      if (out.empty()) out.swap(entries);
      else out.insert(out.end(), entries.begin(), entries.end());
      Release(entries);
      continue;
    }
    size_t kept = 0;
    double latest = 0.0;
    bool keptOutOfOrder = false;
    for (const Entry& e : entries) {
      if (e.due <= now) {
        sorted = sorted && (out.empty() || !(e.due < out.back().due));
        out.push_back(e);
      } else {
        if (kept > 0 && e.due < latest) keptOutOfOrder = true;
        if (kept == 0 || e.due > latest) latest = e.due;
        entries[kept++] = e;
      }
    }
    entries.resize(kept);
    bucket.latest = latest;
    bucket.outOfOrder = keptOutOfOrder;
    if (kept == 0) Release(entries);
  }
  size_ -= out.size();
  // Stable: equal due times keep the order they were added in.
  if (!sorted) std::stable_sort(out.begin(), out.end(), EarlierDue);
}

void TimerWheel::Clear() {
  lastTick_ = -1;
  for (auto& b : buckets_) Release(b.entries);
  far_.clear();
  size_ = 0;
}

}  // namespace busway
