#pragma once
// PhysicsSystem: the engine system that owns one plane world per loaded scene
// and runs them in the fixed step. Reach it with World::Get().System<PhysicsSystem>().

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace busway {

class Collider;
class Component;
class PhysicsScene;

// Called at every fixed step just before the plane worlds step, after the
// components' FixedUpdate and after the bodies took up what was done to their
// transforms: the place for inputs that become forces. A transform moved
// here is taken up at the next step (Rigidbody::MovePosition works at once).
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void BeforePhysicsStep(float dt) = 0;
};

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void FixedStep(float dt) override;
  void SceneUnloading(Scene& scene) override;

  // The plane world of a loaded scene, made on first use; nullptr for a scene
  // that is not loaded (templates).
  PhysicsScene* SceneFor(Scene* scene);
  PhysicsScene* FindScene(const Scene* scene) const;
  template <class F>
  void ForEachScene(F&& f) const {
    for (auto& s : scenes_) f(*s);
  }

  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  // Number of fixed steps run so far (for tests and tools).
  long stepCount() const { return stepCount_; }

 private:
  std::vector<std::unique_ptr<PhysicsScene>> scenes_;
  // Hands the watched transforms that changed to the scenes of the static
  // colliders at and below them.
  void TakeMoves();
  void MarkStaticsBelow(GameObject* object);
  Collider* AsCollider(Component* component);

  std::vector<PhysicsStepListener*> listeners_;
  bool listenerHoles_ = false;  // left by RemoveStepListener, closed after the walk
  // Which classes of component are colliders, by their type_info: a
  // dynamic_cast compares class names along the whole class tree, and the
  // step asks about the same few classes again and again.
  std::vector<std::pair<const std::type_info*, bool>> colliderClasses_;
  std::vector<Ref<Transform>> changed_;
  long stepCount_ = 0;
};

}  // namespace busway
