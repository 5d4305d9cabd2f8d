#pragma once
// PhysicsScene: the plane world of one loaded scene. It owns the Box2D world,
// keeps the lists the fixed step walks (the bodies, and the static colliders
// whose transforms changed since the last step), records contacts while Box2D
// steps and hands them to the components after it.

#include <vector>

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "engine/core/ref.h"
#include "engine/physics/continuous_collision.h"
#include "engine/physics/collision.h"

namespace busway {

class Collider;
class Component;
class Rigidbody;
class Scene;
class Transform;

class PhysicsScene : public b2ContactListener {
 public:
  explicit PhysicsScene(Scene* scene);
  ~PhysicsScene() override;
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  Scene* scene() const { return scene_; }
  b2World& world() { return world_; }
  const b2World& world() const { return world_; }
  // The one body every static collider of the scene is a fixture of, at the
  // world's origin: Box2D walks bodies at every step, so a level's hundreds of
  // walls cost a step nothing this way.
  b2Body* staticBody() const { return staticBody_; }

  // One fixed step in two halves. Pull: teleports and moved statics, so the
  // bodies stand where their transforms say. Step: the Box2D step (pulling
  // first if this step has not), poses back, then the hooks.
  void Pull();
  void Step(float dt);
  // Lets go of every body without calling Box2D (the world goes with this
  // object) and hands back the components that still want physics but now
  // live in another scene (moved there to survive the change).
  void Abandon(std::vector<Component*>& movers);

  // Membership, kept by Rigidbody and Collider as they come and go.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void AddStatic(Collider* collider);
  void RemoveStatic(Collider* collider);
  // A static collider's transform, or one above it, changed: it is placed
  // again at the next step. Static colliders nobody moves cost a step nothing.
  void MarkMoved(Collider* collider);
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int staticCount() const { return static_cast<int>(statics_.size()); }

  // Moves the body to where its transform is now (a teleport).
  void PullPose(Rigidbody* body);
  // Wakes the bodies near a static fixture that just appeared or moved: a
  // sleeping body would not notice it otherwise.
  void WakeAround(b2Fixture* fixture);
  // While set, contacts that end are not reported (a body changing type
  // loses its contacts without leaving anything).
  void SuppressEndings(bool suppress) { suppressEndings_ = suppress; }
  // A static collider turned trigger or back: the statics in the bodies' reach changed.
  void StaticsChanged() { continuous_.Forget(); }

  // b2ContactListener: called inside the step, and when fixtures go; records only.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
  struct Side {
    Ref<Collider> collider;
    Ref<GameObject> bodyObject;  // the Rigidbody's object when it is not the collider's
    b2Vec2 velocity{0.0f, 0.0f};  // of the body at the contact point
  };
  struct Event {
    EventKind kind;
    Side a, b;
    b2Vec2 normal{0.0f, 0.0f};  // from a toward b
    b2Vec2 points[2];
    int pointCount = 0;
  };
  // A contact of a static collider that moved, held over its fixture's
  // rebuild: the contact goes on, so the new fixture's first touch of the same
  // collider is no enter, and a touch that does not come back is an exit.
  struct CarriedContact {
    Ref<Collider> moved, other;
    bool sensor = false;
    bool renewed = false;
  };

  void PullBody(Rigidbody* body);
  void PullStatic(Collider* c);
  void MoveStatic(Collider* c);
  void CarryContacts(Collider* c);
  bool Renews(Collider* a, Collider* b);
  void EndUnrenewed();
  static bool TurnsFreely(const Collider* c);
  static void Watch(Collider* c);
  static void Unwatch(Collider* c);
  static bool ChainChanged(const Collider* c);
  void PullPoses();
  void PushPoses();
  void Dispatch();
  void Deliver(const Event& e, const Side& self, const Side& other, bool selfIsA);
  void CollectRecipients(const Side& self);
  void Record(EventKind kind, b2Contact* contact);
  Event& AddEvent(EventKind kind, Collider* a, Collider* b);

  Scene* scene_;
  b2World world_;
  b2Body* staticBody_ = nullptr;
  ContinuousCollision continuous_;
  bool suppressEndings_ = false;
  bool pulled_ = false;  // this step's Pull has run
  // Transform::changeSerial and the world's hierarchy serial as the last
  // step left them: while both stand, no body's transform (nor any collider
  // below one) can have been touched, and pulling looks at no body.
  uint64_t changesAtPush_ = 0, hierarchyAtPush_ = 0;
  bool bodiesQuiet_ = false;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> statics_;
  std::vector<Collider*> movedStatics_;  // since the last step; each once
  std::vector<Collider*> rehome_;
  std::vector<CarriedContact> carried_;  // through this step
  std::vector<Event> pending_, dispatching_;
  std::vector<Ref<Component>> recipients_;
};

}  // namespace busway
