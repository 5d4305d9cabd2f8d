#pragma once
// GameObject: a named, tagged node of a scene with a Transform and components.
// An object owns its components and its children; a scene owns its roots.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace busway {

class Scene;
class Transform;

namespace detail {
// dynamic_cast<T*>(c), with the answer remembered for each concrete class met:
// a search asks the same few classes the same question thousands of times, and
// a cast that fails walks the class's bases every time. A class's answer (no T
// in it, or the T part's distance from its Component part) is the same for
// every object of that class. One word a record, the class's type_info address
// in the low 48 bits and the distance in the high 16, so a record read while
// another thread writes one is either whole or a miss.
template <class T>
T* ComponentCast(Component* c) {
  constexpr uint64_t kKeyBits = (uint64_t{1} << 48) - 1;
  constexpr int64_t kBias = 0x8000, kNotT = 0x7FFF;  // a distance of 32767 is taken to mean "no T"
  static std::atomic<uint64_t> records[16];
  // careful: named first; GCC 12 takes `&typeid(*c)` written inside the cast
  // for the static type's record.
  const std::type_info& type = typeid(*c);
  const uint64_t key = reinterpret_cast<uintptr_t>(&type);
  std::atomic<uint64_t>& record = records[(key * 0x9e3779b97f4a7c15u) >> 60];
  const uint64_t word = record.load(std::memory_order_relaxed);
  if ((word & kKeyBits) == key) {
    const int64_t distance = static_cast<int64_t>(word >> 48) - kBias;
    return distance == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + distance);
  }
  T* t = dynamic_cast<T*>(c);
  const int64_t distance = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
  const bool representable = !t || (distance >= -kBias && distance < kNotT);
  if (key <= kKeyBits && representable) {
    record.store(key | static_cast<uint64_t>(distance + kBias) << 48, std::memory_order_relaxed);
  }
  return t;
}
}  // namespace detail

class GameObject : public Object {
 public:
  // Creates an object at the root of the active scene (or of `scene`).
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
  // Objects come from the component pool, as their components do.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // Creates an object as the last child of `parent`, at its origin: what
  // Create and then SetParent(parent, false) make, without first making a
  // root and moving it (no hook runs either way for a bare new object).
  static GameObject* Create(std::string name, GameObject& parent);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Active here and in every parent, whether or not the scene is loaded yet: what
  // the component searches go by, so a scene builder finds what it just made.
  bool activeInTree() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!o->activeSelf_) return false;
    }
    return true;
  }
  // Runs enable/disable hooks of every component down the hierarchy whose state
  // changes; disabling also stops their routines.
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // The same searches appending to a list the caller keeps: one list fills
  // down the whole tree, not one list a level.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const;
  template <class T>
  void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }

  // The first active object with this name / tag in the loaded scenes.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Deep copy: components, children, tags and references inside the original
  // remapped to the copy. Placed at the root of the active scene, or under parent.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  // A root for `scene` (the active one when null) whose tree `build` fills as
  // it would fill a template, with no hook running; then the tree moves into
  // the scene and wakes at once, parents first, as a copy from Instantiate
  // wakes. For a tree used once: no template to copy and none to free.
  static GameObject* Build(std::string name, Scene* scene, const std::function<void(GameObject&)>& build);

 private:
  friend class Transform;
  friend class Scene;
  friend class World;
  explicit GameObject(std::string name);

  Component* Attach(std::unique_ptr<Component> component, uint32_t hooks, Component::Cloner cloner);
  // Copies the tree under `original` (objects, transforms, components) with no
  // hooks, recording every original/copy pair in `remap`.
  static std::unique_ptr<GameObject> CloneTree(const GameObject* original, RefRemap& remap,
                                               std::vector<Component*>& copies);
  // Visits the object and its descendants, parents first.
  template <class F>
  void Walk(F&& f);
  // Component 0 is always the object's Transform: a search for a type that is
  // neither a Transform nor one of its bases (Component, Object) starts past
  // it, sparing a failed cast per object searched.
  template <class T>
  static constexpr size_t FirstComponentThatCanBe() {
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, Component> || std::is_same_v<U, Object> || std::is_base_of_v<Transform, U> ? 0 : 1;
  }

  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // roots only; children ask their root
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// ---- templates -------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  Component::Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  return static_cast<T*>(Attach(std::move(owned), detail::HookMaskOf<T>(), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
  for (size_t i = FirstComponentThatCanBe<T>(); i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (auto* t = detail::ComponentCast<T>(c); t && !c->destroyed_) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  AppendComponents(out);
  return out;
}

template <class T>
void GameObject::AppendComponents(std::vector<T*>& out) const {
  for (size_t i = FirstComponentThatCanBe<T>(); i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (auto* t = detail::ComponentCast<T>(c); t && !c->destroyed_) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInTree()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AppendComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInTree()) return;
  AppendComponents(out);
  for (auto& child : children_) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class F>
void GameObject::Walk(F&& f) {
  f(this);
  // careful: f may not add or remove children of the object being walked.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(f);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// The first live component of type T on an active object of the loaded scenes
// (the active scene first, then the objects that survive scene changes).
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

// Deferred destruction: the object (or component) goes at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destruction now, with its hooks. Not for use while the engine walks a hook list.
void DestroyImmediate(GameObject* object);
// Moves a root object out of its scene so it survives scene changes.
void DontDestroyOnLoad(GameObject* object);

}  // namespace busway

#include "engine/core/world.h"

namespace busway {

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  World::Get().ForEachLoadedRoot([&](GameObject* root) { root->AppendComponentsInChildren(out, false); });
  return out;
}

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    if (!found) found = root->GetComponentInChildren<T>(false);
  });
  return found;
}

}  // namespace busway
