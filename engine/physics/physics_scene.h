#pragma once
// PhysicsScene: the plane world of one loaded scene. It owns the Box2D world,
// keeps the lists the fixed step walks (bodies, static colliders), collects
// contacts while Box2D steps and hands them to the components after it.

#include <memory>
#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"

namespace busway {

class Collider;
class Rigidbody;
class Scene;

class PhysicsScene : public b2ContactListener {
 public:
  explicit PhysicsScene(Scene* scene);
  ~PhysicsScene() override;
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  Scene* scene() const { return scene_; }
  b2World& world() { return world_; }
  const b2World& world() const { return world_; }

  // One fixed step: teleports, the Box2D step, poses back, then the hooks.
  void Step(float dt);
  // Drops every body without hooks and hands back the components that still
  // wanted physics but now live in another scene (moved to survive a change).
  void Abandon(std::vector<Component*>& movers);

  // Membership, kept by Rigidbody and Collider as they come and go.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void AddStatic(Collider* collider);
  void RemoveStatic(Collider* collider);

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int staticCount() const { return static_cast<int>(statics_.size()); }

  // b2ContactListener: called inside the step (and when fixtures go), only
  // records.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    Vector3 point, normal;   // normal from a toward b
    Vector3 velocityA, velocityB;  // point velocities at the contact
    int pointCount = 0;
    Vector3 second;
  };

  void PullPoses();
  void PushPoses();
  void Dispatch();
  void DeliverCollision(const Event& e, bool toA);
  void DeliverTrigger(const Event& e, bool toA);

  Scene* scene_;
  b2World world_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> statics_;
  std::vector<Event> pending_, dispatching_;
  std::vector<Ref<Component>> recipients_;
};

}  // namespace busway
