#pragma once
// Multicast events whose handlers are bound instance methods.
//
// The handler list is immutable: subscribing or unsubscribing builds a new list
// and installs it with compare-and-exchange, so any thread may subscribe while
// the main thread fires. Firing reads the list once; a handler added or removed
// during a fire takes effect at the next fire. Old lists are reclaimed on the
// main thread once no fire is walking them and no subscriber is copying them.

#include <atomic>
#include <mutex>
#include <vector>

namespace busway {

template <class Arg>
class Delegate {
 public:
  template <auto Method, class C>
  static Delegate Bind(C* instance) {
    Delegate d;
    d.instance_ = instance;
    d.thunk_ = [](void* self, Arg arg) { (static_cast<C*>(self)->*Method)(arg); };
    return d;
  }
  void operator()(Arg arg) const { thunk_(instance_, arg); }
  // Equal when bound to the same instance and method.
  bool operator==(const Delegate& o) const { return instance_ == o.instance_ && thunk_ == o.thunk_; }

 private:
  void* instance_ = nullptr;
  void (*thunk_)(void*, Arg) = nullptr;
};

// Deferred reclamation shared by every event.
class EventReclaimer {
 public:
  static void Retire(void* list, void (*free)(void*));
  // Frees retired lists when no fire and no subscriber can still see them.
  static void Collect();
  // Inline so that a fire costs no calls beyond its handlers.
  static std::atomic<int>& writers() { return writers_; }
  static int& firing() { return firing_; }  // main thread only
  // Whether anything waits to be freed (cheap enough for every fire).
  static bool pending() { return pending_.load(std::memory_order_relaxed); }
  static std::atomic<bool>& pendingFlag() { return pending_; }

 private:
  static inline std::atomic<int> writers_{0};
  static inline int firing_ = 0;
  static inline std::atomic<bool> pending_{false};
};

template <class Arg>
class Event {
 public:
  using Handler = Delegate<Arg>;
  using List = std::vector<Handler>;

  Event() = default;
  ~Event() {
    delete list_.load();
    EventReclaimer::Collect();
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Subscribe(Handler h) {
    Update([&](const List* old) {
      auto* next = old ? new List(*old) : new List();
      next->push_back(h);
      return next;
    });
  }

  // Removes the last occurrence of an equal handler; absent handlers change nothing.
  void Unsubscribe(Handler h) {
    Update([&](const List* old) -> List* {
      if (!old) return nullptr;
      for (size_t i = old->size(); i-- > 0;) {
        if ((*old)[i] == h) {
          if (old->size() == 1) return nullptr;
          auto* next = new List(*old);
          next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
          return next;
        }
      }
      return const_cast<List*>(old);  // unchanged
    });
  }

  void Fire(Arg arg) const {
    const List* list = list_.load(std::memory_order_acquire);
    if (!list) return;
    ++EventReclaimer::firing();
    for (const Handler& h : *list) h(arg);
    // Lists retired by handlers during this fire can go once no fire walks them.
    if (--EventReclaimer::firing() == 0 && EventReclaimer::pending()) EventReclaimer::Collect();
  }

  size_t size() const {
    const List* list = list_.load(std::memory_order_acquire);
    return list ? list->size() : 0;
  }
  bool empty() const { return size() == 0; }

  // Drops every handler (process reset).
  void Clear() {
    Update([](const List*) -> List* { return nullptr; });
  }

 private:
  template <class Make>
  void Update(Make make) {
    auto& writers = EventReclaimer::writers();
    writers.fetch_add(1, std::memory_order_seq_cst);
    List* old = list_.load(std::memory_order_seq_cst);
    for (;;) {
      List* next = make(old);
      if (next == old) break;
      if (list_.compare_exchange_weak(old, next, std::memory_order_seq_cst)) {
        if (old) EventReclaimer::Retire(old, [](void* p) { delete static_cast<List*>(p); });
        break;
      }
      delete next;  // lost the race: rebuild from the fresh list in `old`
    }
    writers.fetch_sub(1, std::memory_order_seq_cst);
    EventReclaimer::Collect();
  }

  std::atomic<List*> list_{nullptr};
};

}  // namespace busway
