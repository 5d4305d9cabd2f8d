#pragma once
// Components: behaviour attached to a GameObject, called by the engine at fixed
// moments of the frame (see World::Frame for the order).
//
// Hooks are public virtual functions; override the ones you need. The engine
// visits a component every frame only if its class overrides Update,
// LateUpdate or FixedUpdate (worked out at AddComponent time), so components
// without per-frame work cost nothing per frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace busway {

class GameObject;
class Transform;
class Collision;  // engine/physics
class Collider;   // engine/physics

enum HookBit : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  // Copies configuration only: the copy is not attached, awake or enabled-hooked.
  Component(const Component& other);
  ~Component() override;
  // Components of one size are kept together (ComponentPool); over-aligned
  // ones use the plain heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

  GameObject* gameObject() const { return gameObject_; }
  inline Transform* transform() const;  // defined in game_object.h
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs the routine up to its first wait now. Fails (logged, empty handle) when
  // the component is not active and enabled.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

  // Instantiate calls this on each copy: point every Ref field that referred into
  // the template at the matching object of the copy (remap(field) per field).
  virtual void RemapRefs(const RefRemap&) {}

  uint32_t hookMask() const { return hooks_; }

 private:
  friend class GameObject;
  friend class World;
  friend class HookList;
  friend class RoutineScheduler;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  uint32_t hooks_ = 0;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;      // Awake has run
  bool started_ = false;    // Start has run
  bool hooked_ = false;     // OnEnable has run and OnDisable not since
  bool destroyed_ = false;  // OnDestroy has run
  int32_t slots_[4] = {-1, -1, -1, -1};  // positions in the world's hook lists
  std::vector<RoutineHandle> routines_;
};

namespace detail {
// A class overrides a hook when &T::Hook is no longer Component's own member.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  return mask;
}
}  // namespace detail

}  // namespace busway
