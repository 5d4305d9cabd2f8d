/*
 * Ties a component to a Box2D body on the ground plane, translating between world x-z vectors and
 * degrees on one side and plane vectors and radians on the other. Attach builds the body from the
 * stored settings and start velocities; Detach saves the velocities back before destroying it, so
 * motion survives a disable and enable. Setters store their value and pass it on when a body
 * exists, and whatever disturbs the mass ends in ApplyMass. Colliders move between bodies along
 * with this: both ends of the body's life hand them over by having them attach again.
 */
#include "engine/physics/rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace busway {
namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// Reading through velocity() and angularVelocity() takes the live motion when the source has a
// body, so a copy of a moving object starts out moving. The body, scene and slot keep their
// defaults, so the copy has no body until its own Attach.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      freezeRotation_(other.freezeRotation_),
      centerOfMassSet_(other.centerOfMassSet_),
      centerOfMass_(other.centerOfMass_),
      startVelocity_(other.velocity()),
      startAngularVelocity_(other.angularVelocity()) {}

bool Rigidbody::Refuse(const char* what) const {
  Log::Error(std::string("Rigidbody on \"") + (gameObject() ? gameObject()->name() : "?") +
             "\": refused a non-finite " + what);
  return false;
}

// ---- lifetime ----------------------------------------------------------------

void Rigidbody::OnEnable() { Attach(); }
void Rigidbody::OnDisable() { Detach(); }
// Harmless after OnDisable: Detach returns at once when there is no body.
void Rigidbody::OnDestroy() { Detach(); }

void Rigidbody::Attach() {
  if (body_) return;
  PhysicsScene* scene = World::Get().System<PhysicsSystem>().SceneFor(gameObject()->scene());
  if (!scene) return;
  Transform* t = transform();
  // The body is built from these same values, so body and transform agree from the start and the
  // stamp marks no outside change.
  syncedPosition_ = t->position();
  syncedRotation_ = t->rotation();
  syncedStamp_ = t->ChainVersion();
  b2BodyDef def;
  def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
  def.position = GroundPlane::ToPlane(syncedPosition_);
  def.angle = GroundPlane::AngleFromYaw(GroundPlane::YawOf(syncedRotation_));
  // A kinematic body moves by its own velocity in Box2D, so it is created without one.
  if (!isKinematic_) {
    def.linearVelocity = GroundPlane::ToPlane(startVelocity_);
    def.angularVelocity = GroundPlane::SpinFromYawRate(startAngularVelocity_);
  }
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.fixedRotation = freezeRotation_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = scene->world().CreateBody(&def);
  childColliders_ = 0;
  // Must go up before the loop below: FindRigidbody may hold an owner cached before this body
  // existed.
  ++bodiesSerial_;
  scene_ = scene;
  planeX_ = def.position.x;
  planeY_ = def.position.y;
  planeAngle_ = def.angle;
  scene->AddBody(this);
  // Colliders below that are already in the physics (as static bodies or on
  // an outer body) now belong to this one.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
    // A collider below a nested rigidbody finds that one as its owner and is left alone here.
    if (c->wantsPhysics_ && c->FindRigidbody() == this) c->Attach();
  }
  // Comes after the colliders, because the centroid and inertia are derived from their fixtures.
  ApplyMass();
}

void Rigidbody::Detach() {
  if (!body_) return;
  std::vector<Collider*> colliders;
  // The colliders are gathered while the fixture list still exists; DestroyBody takes the fixtures
  // with it, so each collider has to forget its own first.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
    if (c) {
      c->Forget();
      colliders.push_back(c);
    }
  }
  // Read before body_ is cleared, since without a body these getters just return the start values.
  startVelocity_ = velocity();
  startAngularVelocity_ = angularVelocity();
  PhysicsScene* scene = scene_;
  scene->RemoveBody(this);
  // Destroying the body ends its contacts: triggers it was in report an exit.
  scene->world().DestroyBody(body_);
  // Cleared, with the serial raised, before the colliders attach again; otherwise they could still
  // settle on this rigidbody as their owner.
  body_ = nullptr;
  ++bodiesSerial_;
  scene_ = nullptr;
  for (Collider* c : colliders) {
    if (c->wantsPhysics_) c->Attach();
  }
}

// ---- mass ----------------------------------------------------------------------

void Rigidbody::ApplyMass() {
  // Static and kinematic bodies have no mass in Box2D, so there is nothing to set.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();  // from the fixtures at unit density
  b2MassData md;
  body_->GetMassData(&md);
  float centreInertia;
  if (md.mass > 0.0f) {
    // Box2D gives inertia about the body origin. Taking off mass times centre distance squared
    // moves it to the centroid, then it is scaled to the wanted mass. With fixture mass 2, centre
    // (1, 0), I 3 and mass_ 10: (3 - 2) * 5 = 5.
    centreInertia = (md.I - md.mass * b2Dot(md.center, md.center)) * (mass_ / md.mass);
  } else {
    centreInertia = mass_ / 6.0f;  // no colliders yet: a unit box
  }
  // Only after the centroid was used above, so a pinned centre shifts the balance point but leaves
  // the inertia about the centre as it was.
  if (centerOfMassSet_) md.center = {centerOfMass_.x, centerOfMass_.z};
  md.mass = mass_;
  // Back to the body origin, as SetMassData expects: in the example above 5 + 10 * 1 = 15.
  md.I = centreInertia + mass_ * b2Dot(md.center, md.center);
  body_->SetMassData(&md);
}

// Undoes the shift to the body origin: I 15, mass 10 and centre (1, 0) give 5 again.
float Rigidbody::CentreInertia() const {
  if (!body_) return 0.0f;
  b2Vec2 c = body_->GetLocalCenter();
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody::set_mass(float mass) {
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!Finite(mass) || mass <= 0.0f) {
    Log::Error("Rigidbody on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
               "\": the mass must be positive; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  ApplyMass();
}

Vector3 Rigidbody::centerOfMass() const {
  if (body_) {
    b2Vec2 c = body_->GetLocalCenter();
    return {c.x, 0.0f, c.y};
  }
  return centerOfMassSet_ ? Vector3{centerOfMass_.x, 0.0f, centerOfMass_.z} : Vector3{};
}

void Rigidbody::set_centerOfMass(const Vector3& local) {
  if (!local.isFinite()) {
    Refuse("centre of mass");
    return;
  }
  centerOfMass_ = local;
  // Without a body ApplyMass does nothing, and the pinned centre takes effect at the next Attach.
  centerOfMassSet_ = true;
  ApplyMass();
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  ApplyMass();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!body_) return transform() ? transform()->position() : Vector3{};
  // The plane has no height, so y comes from the last synced position.
  return GroundPlane::ToWorld(body_->GetWorldCenter(), syncedPosition_.y);
}

// ---- settings ------------------------------------------------------------------

void Rigidbody::set_isKinematic(bool kinematic) {
  // Setting the same value again must not zero the velocities or rebuild contacts.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (kinematic) {
    // The start values are cleared too, so a body made later does not bring back old motion.
    startVelocity_ = {};
    startAngularVelocity_ = 0.0f;
  }
  if (!body_) return;
  // Changing the type rebuilds the body's contacts; the body has left nothing.
  scene_->SuppressEndings(true);
  body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
  scene_->SuppressEndings(false);
  if (kinematic) {
    body_->SetLinearVelocity({0.0f, 0.0f});
    body_->SetAngularVelocity(0.0f);
  }
  // Turning dynamic again makes Box2D recompute mass from the fixtures, so mass_ and a pinned
  // centre have to be put back.
  ApplyMass();
}

void Rigidbody::set_linearDamping(float damping) {
  // The text completes Refuse's "refused a non-finite", which is why it starts with "or".
  if (!Finite(damping) || damping < 0.0f) return void(Refuse("or negative linear damping"));
  linearDamping_ = damping;
  if (body_) body_->SetLinearDamping(damping);
}

void Rigidbody::set_angularDamping(float damping) {
  if (!Finite(damping) || damping < 0.0f) return void(Refuse("or negative angular damping"));
  angularDamping_ = damping;
  if (body_) body_->SetAngularDamping(damping);
}

void Rigidbody::set_freezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  ApplyMass();  // fixing the rotation resets the mass
}

// ---- velocity ------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
  if (!body_) return {startVelocity_.x, 0.0f, startVelocity_.z};
  return GroundPlane::ToWorld(body_->GetLinearVelocity());
}

void Rigidbody::set_velocity(const Vector3& v) {
  if (!v.isFinite()) return void(Refuse("velocity"));
  if (isKinematic_) return;
  if (!body_) {
    startVelocity_ = {v.x, 0.0f, v.z};
    return;
  }
  body_->SetLinearVelocity(GroundPlane::ToPlane(v));
  // Box2D wakes a body by itself only for a non-zero velocity; this covers zero as well.
  body_->SetAwake(true);
}

float Rigidbody::yaw() const {
  if (!body_) return GroundPlane::YawOf(transform()->rotation());
  return GroundPlane::YawFromAngle(body_->GetAngle());
}

float Rigidbody::angularVelocity() const {
  if (!body_) return startAngularVelocity_;
  return GroundPlane::YawRateFromSpin(body_->GetAngularVelocity());
}

void Rigidbody::set_angularVelocity(float degreesPerSecond) {
  if (!Finite(degreesPerSecond)) return void(Refuse("angular velocity"));
  if (isKinematic_) return;
  if (!body_) {
    startAngularVelocity_ = degreesPerSecond;
    return;
  }
  body_->SetAngularVelocity(GroundPlane::SpinFromYawRate(degreesPerSecond));
  body_->SetAwake(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (!body_) return velocity();
  return GroundPlane::ToWorld(body_->GetLinearVelocityFromWorldPoint(GroundPlane::ToPlane(worldPoint)));
}

// ---- forces --------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Checked before the body test, so a bad argument is logged even while there is no body.
  if (!force.isFinite()) return void(Refuse("force"));
  if (!body_ || isKinematic_) return;
  b2Vec2 f = GroundPlane::ToPlane(force);
  switch (mode) {
    case ForceMode::Force: body_->ApplyForceToCenter(f, true); break;
    // Box2D divides by mass again, so it cancels out: mass 4 and acceleration 3 apply a force of
    // 12.
    case ForceMode::Acceleration: body_->ApplyForceToCenter(body_->GetMass() * f, true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulseToCenter(f, true); break;
    case ForceMode::VelocityChange: body_->ApplyLinearImpulseToCenter(body_->GetMass() * f, true); break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  if (!localForce.isFinite()) return void(Refuse("force"));
  // Only the direction is turned here; AddForce handles the missing or kinematic body.
  AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (!force.isFinite() || !worldPoint.isFinite()) return void(Refuse("force or point"));
  if (!body_ || isKinematic_) return;
  b2Vec2 f = GroundPlane::ToPlane(force);
  b2Vec2 p = GroundPlane::ToPlane(worldPoint);
  switch (mode) {
    // Off the centre of mass, a force or impulse also turns the body.
    case ForceMode::Force: body_->ApplyForce(f, p, true); break;
    case ForceMode::Acceleration: body_->ApplyForce(body_->GetMass() * f, p, true); break;
    case ForceMode::Impulse: body_->ApplyLinearImpulse(f, p, true); break;
    case ForceMode::VelocityChange: body_->ApplyLinearImpulse(body_->GetMass() * f, p, true); break;
  }
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
  if (!Finite(torque)) return void(Refuse("torque"));
  if (!body_ || isKinematic_ || freezeRotation_) return;
  // Positive yaw torque is clockwise seen from above: negative on the plane.
  switch (mode) {
    case ForceMode::Force: body_->ApplyTorque(-torque, true); break;
    case ForceMode::Impulse: body_->ApplyAngularImpulse(-torque, true); break;
    case ForceMode::Acceleration:
      // The request is in degrees, so it is converted to plane spin and multiplied by the inertia
      // about the centre, the one Box2D divides by when it turns the body.
      body_->ApplyTorque(CentreInertia() * GroundPlane::SpinFromYawRate(torque), true);
      break;
    case ForceMode::VelocityChange:
      body_->ApplyAngularImpulse(CentreInertia() * GroundPlane::SpinFromYawRate(torque), true);
      break;
  }
}

// ---- pose ----------------------------------------------------------------------

void Rigidbody::MovePosition(const Vector3& position) {
  if (!position.isFinite()) return void(Refuse("position"));
  // The transform is written first because PullPose is given no pose of its own. Without a body
  // only the transform moves, and Attach starts from it.
  transform()->set_position(position);
  if (body_) scene_->PullPose(this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!rotation.isFinite()) return void(Refuse("rotation"));
  transform()->set_rotation(rotation);
  if (body_) scene_->PullPose(this);
}

void Rigidbody::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody::Sleep() {
  if (body_) body_->SetAwake(false);
}

// Without a body the answer is false, not asleep.
bool Rigidbody::IsSleeping() const { return body_ && !body_->IsAwake(); }

}  // namespace busway
