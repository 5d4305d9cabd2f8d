#pragma once
// An ordered, dense list of the active components with one hook, kept as they
// are enabled, disabled and destroyed. Removal leaves a hole that is closed
// after the walk, so hooks may enable or disable components freely; one that
// joins during the walk is first called in the next one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace busway {

class Component;

class HookList {
 public:
  explicit HookList(int slotIndex) : slotIndex_(slotIndex) {}
  void Add(Component* c);
  void Remove(Component* c);
  size_t size() const { return items_.size(); }

  template <class F>
  void Walk(F&& f) {
    ++walking_;
    // careful: items_ may grow during the walk; index, don't iterate. What joins
    // during the walk (a component enabled by a hook) waits for the next frame.
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
      if (Component* c = items_[i]) f(c);
    }
    if (--walking_ == 0 && holes_) Compact();
  }
  void Clear() { items_.clear(); holes_ = 0; }

 private:
  void Compact();
  int slotIndex_;
  std::vector<Component*> items_;
  size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace busway
