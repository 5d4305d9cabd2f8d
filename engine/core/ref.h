#pragma once
// Ref<T>: a weak handle to a scene object. It reads as empty once its target is
// destroyed, so "a destroyed component compares equal to none" holds everywhere.

#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/object.h"

namespace busway {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.rawPointer()), alive_(other.token()) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    alive_ = target ? static_cast<const Object*>(target)->livenessToken() : nullptr;
  }

  T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  // The pointer even when dead: for remapping only, never dereference it.
  T* rawPointer() const { return ptr_; }
  const std::shared_ptr<bool>& token() const { return alive_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

// Used by Instantiate: maps every object of a template to its copy so that
// references inside the template point inside the copy.
class RefRemap {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  Object* Find(const Object* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }
  template <class T>
  void operator()(Ref<T>& ref) const {
    if (Object* to = Find(ref.rawPointer())) ref.reset(dynamic_cast<T*>(to));
  }
  template <class Container>
  void All(Container& refs) const {
    for (auto& r : refs) (*this)(r);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace busway
