#pragma once
// An ordered list of components to call every frame. Removal leaves a hole that
// is closed after the walk, so hooks may enable or disable components freely.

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
    // careful: items_ may grow during the walk; index, don't iterate.
    for (size_t i = 0; i < items_.size(); ++i) {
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
