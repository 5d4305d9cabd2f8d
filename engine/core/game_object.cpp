/*
 * Creates, copies, searches and switches on or off the tree of game objects. Ownership runs
 * downwards through unique_ptr, while plain pointers lead up to the parent and, from a root, to
 * its scene. Whether hooks run is decided by walking up to that scene, so an object is linked into
 * its place first and handed to World for activation afterwards.
 */
#include "engine/core/game_object.h"

#include "engine/core/component_pool.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace busway {

GameObject::GameObject(std::string name) {
  set_name(std::move(name));
  // Room for the transform and two more (a renderer and a collider, as a
  // rule) in the one block the allocator hands out for a single pointer:
  // an object then grows its list once, not three times.
  components_.reserve(3);
  // The transform must be the first entry, because the typed searches skip index 0 for unrelated
  // types. It is linked by hand rather than through Attach, so no hook runs for it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

void* GameObject::operator new(std::size_t size) { return ComponentPool::Allocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { ComponentPool::Free(p, size); }

GameObject::~GameObject() {
  // Children first, then components: a component's destructor may still look at
  // its object's name.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
  World& world = World::Get();
  if (!scene) scene = &world.activeScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* object = owned.get();
  object->scene_ = scene;
  scene->roots_.push_back(std::move(owned));
  return object;
}

GameObject* GameObject::Create(std::string name, GameObject& parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* object = owned.get();
  object->parent_ = &parent;
  parent.children_.push_back(std::move(owned));
  return object;
}

// Only the root's scene_ is read, so giving a root another scene changes the answer for its whole
// tree. A tree not yet placed, such as a fresh clone, yields null.
Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

bool GameObject::activeInHierarchy() const {
  // One walk up: the root it ends on is the one that knows the scene.
  const GameObject* o = this;
  for (; o->parent_; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  // The loop stops before testing the root's own flag, so it is tested here. alive() is asked of
  // this object only, not of its ancestors.
  return o->activeSelf_ && o->scene_ && o->scene_->isLoaded() && alive();
}

// The flag changes on opposite sides of the World call. Switching off, World is told while the
// object still counts as active; switching on, the flag must be set first or activeInHierarchy
// would answer false. Under an inactive parent only the flag changes and no hook runs.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  World& world = World::Get();
  if (!active) {
    bool was = activeInHierarchy();
    if (was) world.Deactivate(this);
    activeSelf_ = false;
  } else {
    activeSelf_ = true;
    if (activeInHierarchy()) world.Activate(this);
  }
}

// The owner, hook mask and cloner are filled in before any hook runs, so the component's awake
// code can already reach its object and its siblings. On an inactive object, or in a scene that is
// not loaded, the component is only stored.
Component* GameObject::Attach(std::unique_ptr<Component> component, uint32_t hooks, Component::Cloner cloner) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->hooks_ = hooks;
  c->cloner_ = cloner;
  components_.push_back(std::move(component));
  World::Get().NoteComponentsChanged();
  if (activeInHierarchy()) {
    World& world = World::Get();
    world.AwakeComponent(c);
    world.EnableComponent(c);
  }
  return c;
}

// The walks cannot be stopped early, so the checks on `found` keep later matches from replacing
// the first. The name is compared before activeInHierarchy because that climbs to the root for
// each object asked.
GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    if (found) return;
    root->Walk([&](GameObject* o) {
      if (!found && o->name() == name && o->activeInHierarchy()) found = o;
    });
  });
  return found;
}

// Gathers every match before taking the first, so it costs as much as the full search.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    root->Walk([&](GameObject* o) {
      if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
    });
  });
  return out;
}

// The returned tree has no scene and has run no hooks. Components in `copies` may still refer to
// the original tree; the caller must remap them once the whole tree is recorded.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject* original, RefRemap& remap,
                                                 std::vector<Component*>& copies) {
  auto copy = std::unique_ptr<GameObject>(new GameObject(original->name()));
  copy->tag_ = original->tag_;
  copy->layer_ = original->layer_;
  copy->activeSelf_ = original->activeSelf_;
  remap.Add(original, copy.get());
  // The transform comes with the object; copy its pose.
  Transform* t = copy->transform_;
  t->set_localPosition(original->transform_->localPosition());
  t->set_localRotation(original->transform_->localRotation());
  t->set_localScale(original->transform_->localScale());
  remap.Add(original->transform_, t);
  for (auto& c : original->components_) {
    // The constructor already made the copy's transform, so cloning this one would add a second.
    // Components marked destroyed are left behind.
    if (c.get() == original->transform_ || c->destroyed_) continue;
    // AddComponent leaves the cloner null for types that are not copy constructible.
    if (!c->cloner_) {
      Log::Error("Instantiate: a component of \"" + original->name() + "\" cannot be copied; left out");
      continue;
    }
    std::unique_ptr<Component> cc = c->cloner_(*c);
    cc->gameObject_ = copy.get();
    remap.Add(c.get(), cc.get());
    copies.push_back(cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : original->children_) {
    auto childCopy = CloneTree(child.get(), remap, copies);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->alive()) {
    Log::Error("Instantiate: the object to copy is missing or destroyed");
    return nullptr;
  }
  RefRemap remap;
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> copy = CloneTree(original, remap, copies);
  // Waits for the complete map: a component on the root may refer to a child that was copied after
  // it.
  for (Component* c : copies) c->RemapRefs(remap);
  GameObject* object = copy.get();
  // Park it at a root of the target scene, then place it (world pose kept).
  Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene() : &World::Get().activeScene();
  object->scene_ = scene;
  scene->roots_.push_back(std::move(copy));
  if (parent) {
    // The local pose is read before the move and written back after it, so the copy keeps the
    // original's numbers relative to its new parent: a local position of (2, 0, 0) stays (2, 0, 0)
    // under `parent`, wherever that stands.
    Vector3 p = object->transform_->localPosition();
    Quaternion q = object->transform_->localRotation();
    object->transform_->SetParent(parent, false);
    object->transform_->set_localPosition(p);
    object->transform_->set_localRotation(q);
  }
  // Comes last so that hooks see the final parent and pose. A copy of an inactive original stays
  // asleep.
  if (object->activeInHierarchy()) World::Get().Activate(object);
  return object;
}

GameObject* GameObject::Build(std::string name, Scene* scene, const std::function<void(GameObject&)>& build) {
  World& world = World::Get();
  if (!scene) scene = &world.activeScene();
  // Grown where the templates grow (a scene never loaded, so no hook runs and
  // the builder's searches see what it made), then moved whole.
  GameObject* root = Create(std::move(name), &world.templateScene());
  // The builder may destroy the root, which would leave the plain pointer dangling; the Ref turns
  // empty instead and is tested before `root` is used again.
  Ref<GameObject> kept = root;
  build(*root);
  if (!kept) {
    Log::Error("Build: the builder destroyed the root it was building");
    return nullptr;
  }
  // The move must precede the check, since activeInHierarchy is false for anything in a scene that
  // is not loaded. A root the builder switched off is moved but not woken.
  world.MoveRoot(root, *scene);
  if (root->activeInHierarchy()) world.Activate(root);
  return root;
}

void Destroy(GameObject* object) { World::Get().DeferDestroy(object); }
void Destroy(Component* component) { World::Get().DeferDestroy(component); }
void DestroyImmediate(GameObject* object) { World::Get().DestroyNow(object); }
// Null is ignored here, while the functions above pass their pointer straight on to World.
void DontDestroyOnLoad(GameObject* object) {
  if (object) World::Get().MoveToPersistent(object);
}

}  // namespace busway
