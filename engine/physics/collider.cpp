/*
 * Keeps at most one Box2D fixture per collider in line with its transform, its settings and the
 * body it belongs to. Enabling leads to Attach, which drops the old fixture, looks up the
 * hierarchy for a body, places the object in that body's frame, has the subclass make the shape
 * there and hangs the fixture on the body or on the scene's static one. Detach undoes this, and a
 * non-null scene_ is what marks a collider as attached. Trigger, friction and bounciness changes
 * go straight to the live fixture.
 */
#include "engine/physics/collider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_buffer.h"

namespace busway {
namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// The runtime members keep their defaults, wantsPhysics_ among them, so Refresh does nothing on a
// copy until OnEnable has run.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), friction_(other.friction_), bounciness_(other.bounciness_) {}

bool Collider::RefuseShape(const char* why) const {
  Log::Error(std::string("collider on \"") + (gameObject() ? gameObject()->name() : "?") + "\": " + why +
             "; left out of the physics");
  return false;
}

void Collider::set_isTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (fixture_) {
    fixture_->SetSensor(trigger);
    fixture_->GetBody()->SetAwake(true);
    // Searches for solid statics skip sensors, so a static that turns into a trigger or back
    // changes their answer.
    if (slot_ >= 0 && scene_) scene_->StaticsChanged();
  }
}

void Collider::set_friction(float friction) {
  // NaN passes a plain `< 0` test, hence isfinite; a refused value leaves the old friction in
  // force.
  if (!std::isfinite(friction) || friction < 0.0f) return void(RefuseShape("a friction below zero or not finite"));
  friction_ = friction;
  if (fixture_) fixture_->SetFriction(friction);
}

void Collider::set_bounciness(float bounciness) {
  if (!std::isfinite(bounciness) || bounciness < 0.0f) {
    return void(RefuseShape("a bounciness below zero or not finite"));
  }
  bounciness_ = bounciness;
  if (fixture_) fixture_->SetRestitution(bounciness);
}

// Takes the nearest Rigidbody from the object upward that has a live body_, passing over those
// without one. A null answer is cached too, and the UINT64_MAX stamps make the first call search.
Rigidbody* Collider::FindRigidbody() const {
  const uint64_t hierarchy = World::Get().hierarchySerial(), bodies = Rigidbody::bodiesSerial();
  if (hierarchy == foundAtHierarchy_ && bodies == foundAtBodies_) return foundBody_;
  foundBody_ = nullptr;
  for (GameObject* o = gameObject(); o && !foundBody_; o = o->parent()) {
    Rigidbody* body = o->GetComponent<Rigidbody>();
    if (body && body->body_) foundBody_ = body;
  }
  foundAtHierarchy_ = hierarchy;
  foundAtBodies_ = bodies;
  return foundBody_;
}

Rigidbody* Collider::attachedRigidbody() const { return rigidbody_ ? rigidbody_ : FindRigidbody(); }

// ---- lifetime ----------------------------------------------------------------

void Collider::OnEnable() {
  // Stays set even if Attach gives up, so a later Refresh can try again.
  wantsPhysics_ = true;
  Attach();
}

void Collider::OnDisable() {
  wantsPhysics_ = false;
  Detach();
}

void Collider::OnDestroy() {
  wantsPhysics_ = false;
  Detach();
}

void Collider::Refresh() {
  if (wantsPhysics_) Attach();
}

Collider::Placement Collider::PlaceOn(const Rigidbody* owner) const {
  Transform* t = transform();
  Placement placement;
  placement.scale = Abs(t->lossyScale());
  if (!owner) {
    // The static body sits at the world's origin, unturned.
    b2Vec2 at = GroundPlane::ToPlane(t->position());
    placement.x = at.x;
    placement.y = at.y;
    placement.angle = GroundPlane::AngleFromYaw(GroundPlane::YawOf(t->rotation()));
    return placement;
  }
  // Placed by the transforms, not the body: the body may not have caught up
  // with a teleport of its object yet.
  Transform* ownerT = owner->transform();
  // On the body's own object it sits at the body's origin, unturned: the
  // reckoning below would give exactly that, at the cost of two world poses.
  if (ownerT == t) return placement;
  b2Rot ownerRot(GroundPlane::AngleFromYaw(GroundPlane::YawOf(ownerT->rotation())));
  // The offset is turned back into the owner's frame: with the owner at 90 degrees and the
  // collider 2 along plane y from it, local is (2, 0).
  b2Vec2 local = b2MulT(ownerRot, GroundPlane::ToPlane(t->position() - ownerT->position()));
  placement.x = local.x;
  placement.y = local.y;
  placement.angle = GroundPlane::AngleFromYaw(GroundPlane::YawOf(t->rotation())) - ownerRot.GetAngle();
  return placement;
}

bool Collider::PlacementChanged() const {
  // Rounding of the pose arithmetic alone must not rebuild the fixture (and
  // restart its contacts) at every step.
  constexpr float kTolerance = 1e-5f;
  auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
  // Measured against the body of the last attach, without searching for a new one.
  Placement now = PlaceOn(rigidbody_);
  return !near(now.x, placed_.x) || !near(now.y, placed_.y) || !near(now.angle, placed_.angle) ||
         !near(now.scale.x, placed_.scale.x) || !near(now.scale.y, placed_.scale.y) ||
         !near(now.scale.z, placed_.scale.z);
}

void Collider::Attach() {
  Detach();
  PhysicsScene* scene = World::Get().System<PhysicsSystem>().SceneFor(gameObject()->scene());
  if (!scene) return;
  Transform* t = transform();
  Rigidbody* owner = FindRigidbody();
  Placement placement = PlaceOn(owner);
  ShapeBuffer shape;
  // Nothing is recorded until the shape is accepted, so a refusal leaves the collider cleanly
  // detached.
  if (!MakeShape(placement, shape)) return;

  fixture_ = CreateFixture(owner ? owner->body_ : scene->staticBody(), shape);
  scene_ = scene;
  parentAtAttach_ = gameObject()->parent();
  placed_ = placement;
  if (owner) {
    rigidbody_ = owner;
    // Counts only colliders on objects other than the body's own; Detach makes the same test to
    // take it back.
    if (t != owner->transform()) ++owner->childColliders_;
    offsetStamp_ = t->ChainVersion(owner->transform());
    // Box2D recomputes a body's mass when a fixture with density joins or leaves, so this has to
    // follow the change.
    owner->ApplyMass();
  } else {
    scene->AddStatic(this);
    scene->WakeAround(fixture_);
  }
}

b2Fixture* Collider::CreateFixture(b2Body* body, const ShapeBuffer& shape) {
  b2FixtureDef fd;
  fd.shape = shape.shape;
  fd.isSensor = isTrigger_;
  fd.friction = friction_;
  fd.restitution = bounciness_;
  fd.density = 1.0f;
  // The fixture points back at this collider and must be destroyed before it.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  return body->CreateFixture(&fd);
}

void Collider::Detach() {
  if (!scene_) return;
  PhysicsScene* scene = scene_;
  Rigidbody* owner = rigidbody_;
  b2Fixture* fixture = fixture_;
  const bool isStatic = slot_ >= 0;
  if (isStatic) scene->RemoveStatic(this);
  // DestroyFixture reports ended contacts while it runs, so the state is cleared first and the
  // locals above carry what is still needed.
  Forget();
  // Either way its contacts end here: triggers it was in report an exit.
  if (isStatic) {
    scene->staticBody()->DestroyFixture(fixture);
  } else if (owner && owner->body_ && fixture) {
    if (transform() != owner->transform()) --owner->childColliders_;
    owner->body_->DestroyFixture(fixture);
    owner->ApplyMass();
  }
}

void Collider::Forget() {
  fixture_ = nullptr;
  rigidbody_ = nullptr;
  scene_ = nullptr;
  parentAtAttach_ = nullptr;
}

}  // namespace busway
