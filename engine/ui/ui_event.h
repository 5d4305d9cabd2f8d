#pragma once
// The handler list of a control (a button's click, a pointer event): plain
// functions, or methods bound to a scene object with fixed arguments.
//
//   button->onClick.AddListener(menu, &MainMenu::OnPlay);
//   button->onClick.AddListener(controller, &UiControl::ChangeController, 1);
//
// A bound method holds its object weakly: once the object is destroyed the
// handler is skipped. Invoke walks the list as it was when the call began, so
// handlers may add or remove handlers (taking effect at the next call).
// Main thread only.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace busway {

class UiEvent {
 public:
  void AddListener(std::function<void()> handler) {
    if (!handler) return;
    Listener l;
    l.call = [h = std::move(handler)](Object*) { h(); };
    Append(std::move(l));
  }

  template <class T, class... Params, class... Args>
  void AddListener(T* target, void (T::*method)(Params...), Args&&... args) {
    static_assert(std::is_base_of_v<Object, T>, "bound handlers need a scene object; use a lambda otherwise");
    static_assert(sizeof...(Params) == sizeof...(Args), "give every argument of the method");
    if (!target || !method) return;
    Listener l;
    l.target.reset(static_cast<Object*>(target));
    l.key = KeyOf(method);
    l.call = [method, bound = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)](Object* o) {
      std::apply([&](const auto&... a) { (static_cast<T*>(o)->*method)(a...); }, bound);
    };
    Append(std::move(l));
  }

  // Removes every handler that binds this object and method, whatever its arguments.
  template <class T, class... Params>
  void RemoveListener(T* target, void (T::*method)(Params...)) {
    if (!listeners_) return;
    auto key = KeyOf(method);
    auto next = std::make_shared<std::vector<Listener>>();
    for (const Listener& l : *listeners_) {
      if (!(l.target.rawPointer() == static_cast<Object*>(target) && l.key == key)) next->push_back(l);
    }
    listeners_ = std::move(next);
  }

  void RemoveAllListeners() { listeners_.reset(); }
  size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

  void Invoke() const {
    std::shared_ptr<const std::vector<Listener>> list = listeners_;  // careful: handlers may edit the list
    if (!list) return;
    for (const Listener& l : *list) {
      if (l.target.rawPointer()) {
        if (Object* o = l.target.get()) l.call(o);
      } else {
        l.call(nullptr);
      }
    }
  }

  // For copies of templates: handlers bound inside the template bind inside the copy.
  void RemapRefs(const RefRemap& remap) {
    if (!listeners_) return;
    auto next = std::make_shared<std::vector<Listener>>(*listeners_);
    for (Listener& l : *next) {
      if (Object* to = remap.Find(l.target.rawPointer())) l.target.reset(to);
    }
    listeners_ = std::move(next);
  }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    Ref<Object> target;  // empty for plain functions
    MethodKey key{};
    std::function<void(Object*)> call;
  };

  template <class M>
  static MethodKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "method pointer too large to compare");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  void Append(Listener l) {
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    next->push_back(std::move(l));
    listeners_ = std::move(next);
  }

  std::shared_ptr<const std::vector<Listener>> listeners_;
};

}  // namespace busway
