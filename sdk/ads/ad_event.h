#pragma once
// An advert's event. The network fires it on its own thread while the game
// subscribes and unsubscribes on the main thread, so the list is guarded, and
// firing holds the guard: once Remove or Unsubscribe returns, that handler
// never runs again (careful: a handler must not wait for the main thread).
//
// Handlers bound with Subscribe<&C::Method>(instance) compare equal when they
// bind the same instance and method; subscribing an equal one again keeps one.

#include <functional>
#include <mutex>
#include <vector>

namespace busway {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;

  // Returns an id for Remove.
  int Add(Handler handler) {
    std::lock_guard lock(mutex_);
    entries_.push_back({nextId_, nullptr, nullptr, std::move(handler)});
    return nextId_++;
  }

  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }

  template <auto Method, class C>
  void Subscribe(C* instance) {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_) {
      if (e.instance == instance && e.method == &MethodKey<Method>::key) return;
    }
    Handler call = [instance](Args... args) { (instance->*Method)(args...); };
    entries_.push_back({nextId_++, instance, &MethodKey<Method>::key, std::move(call)});
  }

  template <auto Method, class C>
  void Unsubscribe(C* instance) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [instance](const Entry& e) {
      return e.instance == instance && e.method == &MethodKey<Method>::key;
    });
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

  void Fire(Args... args) const {
    std::lock_guard lock(mutex_);
    // A handler may add or remove handlers: walk a copy, skipping the removed.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (Contains(e.id)) e.handler(args...);
    }
  }

 private:
  template <auto Method>
  struct MethodKey {
    static constexpr char key = 0;
  };
  struct Entry {
    int id;
    const void* instance;
    const void* method;
    Handler handler;
  };
  bool Contains(int id) const {
    for (const Entry& e : entries_) {
      if (e.id == id) return true;
    }
    return false;
  }

  mutable std::recursive_mutex mutex_;
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace busway
