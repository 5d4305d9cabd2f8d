#include "engine/core/timer_wheel.h"

#include <algorithm>
#include <new>

namespace busway {
namespace {
bool EarlierDue(const TimerWheel::Entry& a, const TimerWheel::Entry& b) { return a.due < b.due; }
}  // namespace

TimerWheel::Entries::~Entries() { ::operator delete(storage_); }

void TimerWheel::Entries::GrowAndAppend(const Entry& e) {
  const Entry copy = e;  // it may live in the storage given back below
  const size_t size = this->size(), capacity = size ? size * 2 : 16;
  const size_t bytes = capacity * sizeof(Entry);
  // A list of a page or more keeps the page offset it was placed at.
  const size_t slack = bytes >= kPage ? kPage : 0;
  auto* storage = static_cast<char*>(::operator new(bytes + slack));
  size_t offset = 0;
  if (slack && data_) {
    offset = (reinterpret_cast<uintptr_t>(data_) - reinterpret_cast<uintptr_t>(storage)) % kPage;
  }
  auto* data = reinterpret_cast<Entry*>(storage + offset);
  std::copy(data_, end_, data);
  ::operator delete(storage_);
  storage_ = storage;
  data_ = data;
  end_ = data + size;
  capacity_ = data + capacity;
  *end_++ = copy;
}

void TimerWheel::Entries::PlaceApartFrom(const Entry* walked) {
  if (!empty() || !Movable()) return;
  const size_t capacity = this->capacity();
  const uintptr_t want = (reinterpret_cast<uintptr_t>(walked) + kPage / 2) % kPage;
  const size_t offset = (want - reinterpret_cast<uintptr_t>(storage_) % kPage + kPage) % kPage;
  data_ = end_ = reinterpret_cast<Entry*>(storage_ + offset);
  capacity_ = data_ + capacity;
}

void TimerWheel::Entries::Append(const Entry* first, const Entry* last) {
  for (; first != last; ++first) push_back(*first);
}

TimerWheel::TimerWheel() : buckets_(kBuckets) { spare_.reserve(kBuckets + 1); }

void TimerWheel::AddSlow(double due, std::coroutine_handle<> frame) {
  if (due == lastDue_) return last_->entries.push_back(Entry{due, frame});  // a full bucket grows
  // Waits from before the last step (a clock set back) go to its bucket;
  // buckets are filtered by due time anyway.
  int64_t tick = std::max(TickOf(due), cursor_);
  if (tick - cursor_ >= kBuckets) return AddFar(due, frame);
  last_ = &BucketAt(tick);
  lastDue_ = due;
  last_->Push(Entry{due, frame});
}

void TimerWheel::AddFar(double due, std::coroutine_handle<> frame) {
  far_.push_back(Far{due, order_++, frame});
  std::push_heap(far_.begin(), far_.end(), Later);
}

// Far waits that came within reach join the wheel, earliest first, so that
// they stay ahead of the waits added straight to their buckets later on.
// Ticks past `now` alias buckets of this step harmlessly: they are filtered
// by due time.
void TimerWheel::Bring(int64_t nowTick) {
  while (!far_.empty() && TickOf(far_.front().due) - nowTick < kBuckets) {
    std::pop_heap(far_.begin(), far_.end(), Later);
    const Far& f = far_.back();
    int64_t tick = std::max(TickOf(f.due), nowTick);
    BucketAt(tick).Push(Entry{f.due, f.frame});
    far_.pop_back();
  }
}

void TimerWheel::TakeDue(double now, Entries& out) {
  out.clear();
  walked_ = nullptr;
  lastDue_ = std::numeric_limits<double>::quiet_NaN();
  const int64_t nowTick = std::max(TickOf(now), cursor_);
  const int64_t from = cursor_;
  cursor_ = nowTick;
  Bring(nowTick);
  const int64_t last = std::min(nowTick, from + kBuckets - 1);
  bool sorted = true;
  for (int64_t tick = from; tick <= last; ++tick) {
    Bucket& bucket = buckets_[static_cast<uint64_t>(tick) & kMask];
    Entries& entries = bucket.entries;
    if (entries.empty()) continue;
    // Usually every wait in a bucket is due, in order: taken whole.
    if (bucket.latest <= now) {
      sorted = sorted && !bucket.outOfOrder && (out.empty() || !(entries.front().due < out.back().due));
      if (out.empty()) out.swap(entries);
      else out.Append(entries.begin(), entries.end());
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
    entries.Shrink(kept);
    bucket.latest = latest;
    bucket.outOfOrder = keptOutOfOrder;
    if (kept == 0) Release(entries);
  }
  if (!out.empty()) walked_ = out.begin();
  // Stable: equal due times keep the order they were added in.
  if (!sorted) std::stable_sort(out.begin(), out.end(), EarlierDue);
}

void TimerWheel::PutBlock(double due, Entries& block) {
  if (block.empty()) return;
  Bucket& bucket = BucketAt(std::max(TickOf(due), cursor_));
  if (bucket.entries.empty()) {
    bucket.entries.swap(block);
    bucket.latest = due;
    bucket.outOfOrder = false;
  } else {
    if (due < bucket.latest) bucket.outOfOrder = true;
    else bucket.latest = due;
    bucket.entries.Append(block.begin(), block.end());
  }
  block.clear();
}

void TimerWheel::Clear() {
  lastDue_ = std::numeric_limits<double>::quiet_NaN();
  walked_ = nullptr;
  for (auto& b : buckets_) Release(b.entries);
  far_.clear();
}

}  // namespace busway
