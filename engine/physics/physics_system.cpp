#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace busway {

PhysicsSystem::PhysicsSystem() : EngineSystem(kFixedStep) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
  ++stepCount_;
  // Teleports first: a listener then reads a body that stands where its
  // transform says (a vehicle put back on the road steers from there).
  TakeMoves();
  for (size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->Pull();
  // careful: a listener may remove itself (or others) while we call it.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_[i]) listeners_[i]->BeforePhysicsStep(dt);
  }
  if (listenerHoles_) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    listenerHoles_ = false;
  }
  // careful: contact hooks may enable the first body of another scene.
  for (size_t i = 0; i < scenes_.size(); ++i) scenes_[i]->Step(dt);
}

// A walk of what lies below, through watched transforms only: a static
// collider watches its own transform and every ancestor's, so below one that
// nobody watches there is no static collider to move.
void PhysicsSystem::MarkStaticsBelow(GameObject* o) {
  if (!o->transform()->watched()) return;
  for (auto& c : o->components()) {
    Collider* collider = AsCollider(c.get());
    if (collider && collider->scene_) collider->scene_->MarkMoved(collider);
  }
  for (auto& child : o->children()) MarkStaticsBelow(child.get());
}

Collider* PhysicsSystem::AsCollider(Component* component) {
  const std::type_info* type = &typeid(*component);
  for (const auto& [known, isCollider] : colliderClasses_) {
    if (known == type) return isCollider ? static_cast<Collider*>(component) : nullptr;
  }
  Collider* collider = dynamic_cast<Collider*>(component);
  colliderClasses_.emplace_back(type, collider != nullptr);
  return collider;
}

void PhysicsSystem::TakeMoves() {
  World& world = World::Get();
  if (!world.anyChangedTransforms()) return;
  world.TakeChangedTransforms(changed_);
  for (auto& ref : changed_) {
    Transform* t = ref.get();
    if (!t) continue;
    MarkStaticsBelow(t->gameObject());
  }
  changed_.clear();
}

void PhysicsSystem::SceneUnloading(Scene& scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->scene() == &scene; });
  if (it == scenes_.end()) return;
  std::vector<Component*> movers;
  (*it)->Abandon(movers);
  scenes_.erase(it);
  // Objects that left for the persistent scene keep their physics there;
  // bodies first, so that their colliders find them.
  for (Component* c : movers) {
    if (auto* body = dynamic_cast<Rigidbody*>(c)) body->Attach();
  }
  for (Component* c : movers) {
    if (auto* collider = dynamic_cast<Collider*>(c); collider && !collider->inPhysics()) collider->Attach();
  }
}

PhysicsScene* PhysicsSystem::FindScene(const Scene* scene) const {
  for (auto& s : scenes_) {
    if (s->scene() == scene) return s.get();
  }
  return nullptr;
}

PhysicsScene* PhysicsSystem::SceneFor(Scene* scene) {
  if (!scene || !scene->isLoaded()) return nullptr;
  if (PhysicsScene* found = FindScene(scene)) return found;
  scenes_.push_back(std::make_unique<PhysicsScene>(scene));
  return scenes_.back().get();
}

void PhysicsSystem::AddStepListener(PhysicsStepListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void PhysicsSystem::RemoveStepListener(PhysicsStepListener* listener) {
  // Left as a hole so that a walk in progress stays valid; FixedStep compacts.
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  *it = nullptr;
  listenerHoles_ = true;
}

}  // namespace busway
