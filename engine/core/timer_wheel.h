#pragma once
// TimerWheel: the waits of one clock (scaled or real), as small records in
// buckets of 1/64 s. A step visits only the buckets its clock passed, so waits
// that are not due cost nothing; waits beyond the wheel's four seconds sit in
// a min-heap until they come within reach. What is due comes out in the order
// of due time, first come first out on equal times, as a heap would give it.
// Nothing allocates once the buckets have grown to the game's usual load.

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace busway {

class TimerWheel {
 public:
  // A wait: its due time and the suspended coroutine to resume then.
  struct Entry {
    double due;
    std::coroutine_handle<> frame;
  };

  // A growable array of records. Unlike std::vector, an append that has room
  // is only a store and a bump, with the growth out of line, so that a wait
  // compiled into a routine leaves the routine's frame code small.
  class Entries {
   public:
    Entries() = default;
    Entries(Entries&& o) noexcept { swap(o); }
    Entries& operator=(Entries&& o) noexcept {
      Entries(std::move(o)).swap(*this);
      return *this;
    }
    Entries(const Entries&) = delete;
    ~Entries();
    void swap(Entries& o) noexcept {
      std::swap(storage_, o.storage_);
      std::swap(data_, o.data_);
      std::swap(end_, o.end_);
      std::swap(capacity_, o.capacity_);
    }
    bool TryAppend(const Entry& e) {
      if (end_ == capacity_) return false;
      *end_++ = e;
      return true;
    }
    void push_back(const Entry& e) {
      if (!TryAppend(e)) GrowAndAppend(e);
    }
    void Append(const Entry* first, const Entry* last);
    void Shrink(size_t n) {
      if (n < size()) end_ = data_ + n;
    }
    void clear() { end_ = data_; }
    bool empty() const { return end_ == data_; }
    size_t size() const { return static_cast<size_t>(end_ - data_); }
    size_t capacity() const { return static_cast<size_t>(capacity_ - data_); }
    Entry& operator[](size_t i) { return data_[i]; }
    const Entry& operator[](size_t i) const { return data_[i]; }
    const Entry& front() const { return *data_; }
    const Entry& back() const { return end_[-1]; }
    Entry* begin() { return data_; }
    Entry* end() { return end_; }
    const Entry* begin() const { return data_; }
    const Entry* end() const { return end_; }

    // Moves the start of an empty list of a page or more to half a page away
    // from `walked` (the start of another list), modulo the page. A step
    // walks the due list while the routines it resumes fill a bucket, record
    // by record in step; had both the same offset in their pages, the
    // processor would take each load of the walk for one that depends on the
    // store just made and stall it (4 KiB aliasing), which costs more than
    // the rest of a resume.
    void PlaceApartFrom(const Entry* walked);

   private:
    static constexpr size_t kPage = 4096;
    void GrowAndAppend(const Entry& e);
    bool Movable() const { return storage_ && capacity() * sizeof(Entry) >= kPage; }
    char* storage_ = nullptr;  // for lists of a page or more, a page longer than the records
    Entry* data_ = nullptr;    // within the first page of storage_
    Entry* end_ = nullptr;
    Entry* capacity_ = nullptr;  // the end of the records' room
  };

  TimerWheel();
  // Kept in the header so that a routine's wait compiles into the routine: the
  // waits made in one step mostly share their due time exactly (the same
  // duration from the same clock), and such a wait is a bare append.
  void Add(double due, std::coroutine_handle<> frame) {
    if (due == lastDue_ && last_->entries.TryAppend(Entry{due, frame})) [[likely]] return;
    AddSlow(due, frame);
  }
  // Moves every wait due at `now` into `out` (cleared first), in order.
  void TakeDue(double now, Entries& out);
  // Whether a wait due at `due` goes into a bucket (rather than the heap).
  bool WithinReach(double due) const { return std::max(TickOf(due), cursor_) - cursor_ < kBuckets; }
  // Puts `block`, waits all due at `due` (within reach) and made after every
  // wait already here with that time, into its bucket. Leaves `block` empty,
  // with the bucket's storage when the bucket had none in use.
  void PutBlock(double due, Entries& block);
  // All a step does when nothing waits: the clock moves on to `now`.
  void Pass(double now) { cursor_ = std::max(TickOf(now), cursor_); }
  // Takes out every wait whose frame `gone` names (frames of stopped routines).
  template <class Gone>
  void RemoveIf(Gone gone) {
    for (Bucket& b : buckets_) {
      Entry* kept = std::remove_if(b.entries.begin(), b.entries.end(), [&](const Entry& e) { return gone(e.frame); });
      b.entries.Shrink(static_cast<size_t>(kept - b.entries.begin()));
    }
    auto far = std::remove_if(far_.begin(), far_.end(), [&](const Far& f) { return gone(f.frame); });
    if (far != far_.end()) {
      far_.erase(far, far_.end());
      std::make_heap(far_.begin(), far_.end(), Later);
    }
  }
  void Clear();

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
    Entries entries;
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
    std::coroutine_handle<> frame;
  };
  // std::push_heap keeps the largest on top: "later" makes it a min-heap.
  static bool Later(const Far& a, const Far& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  void AddSlow(double due, std::coroutine_handle<> frame);
  void AddFar(double due, std::coroutine_handle<> frame);
  void Bring(int64_t nowTick);
  // An empty bucket holds no storage: it takes the most recently freed one,
  // so a few warm buffers serve the whole wheel.
  Bucket& BucketAt(int64_t tick) {
    Bucket& bucket = buckets_[static_cast<uint64_t>(tick) & kMask];
    if (bucket.entries.capacity() == 0 && !spare_.empty()) {
      bucket.entries.swap(spare_.back());
      spare_.pop_back();
      if (walked_) bucket.entries.PlaceApartFrom(walked_);
    }
    return bucket;
  }
  void Release(Entries& entries) {
    if (entries.capacity() == 0) return;
    entries.clear();
    spare_.push_back(std::move(entries));  // leaves `entries` without storage
  }

  std::vector<Bucket> buckets_;
  std::vector<Entries> spare_;  // freed bucket storage, warmest last
  const Entry* walked_ = nullptr;  // where the list the last step filled starts (never read through)
  std::vector<Far> far_;  // min-heap by (due, order)
  int64_t cursor_ = 0;    // the tick of the last step: nothing earlier waits
  // The due time and bucket of the last wait put in a bucket, until the next
  // step moves the cursor. Another wait with that very due time belongs right
  // behind it: same bucket, no change to its order. NaN matches nothing.
  double lastDue_ = std::numeric_limits<double>::quiet_NaN();
  Bucket* last_ = nullptr;
  uint64_t order_ = 0;
};

}  // namespace busway
