#pragma once
// Rigidbody: puts its object (and the colliders below it) under the physics of
// the ground plane. Positions and velocities are world x-z; y is carried along
// untouched. Angles are degrees about y, positive turning +z toward +x, like
// Transform yaw.
//
// The body is created when the component is enabled and destroyed when it is
// disabled; while disabled its colliders fall back to static bodies. Setters
// work before the body exists and are applied when it is made.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace busway {

class Collider;
class PhysicsScene;

enum class ForceMode {
  Force,           // newtons, over the step: scaled by mass and time
  Acceleration,    // over the step, ignoring mass
  Impulse,         // at once: changes momentum
  VelocityChange,  // at once, ignoring mass
};

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  // Copies configuration and the velocity it would start with, never the body.
  Rigidbody(const Rigidbody& other);

  float mass() const { return mass_; }
  // Non-positive or non-finite masses are refused with a log line.
  void set_mass(float mass);
  // Whether the physics has it now: enabled and active in a loaded scene,
  // its body made (what isActiveAndEnabled says, without the walk up).
  bool simulated() const { return body_ != nullptr; }
  bool isKinematic() const { return isKinematic_; }
  // Making a body kinematic stops it where it is: both velocities go to zero.
  void set_isKinematic(bool kinematic);
  float linearDamping() const { return linearDamping_; }
  void set_linearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void set_angularDamping(float damping);
  // Rotation about y held still (a sliding crate that must not spin).
  bool freezeRotation() const { return freezeRotation_; }
  void set_freezeRotation(bool freeze);

  // x-z velocity; y of the argument is ignored, y of the result is 0. Kinematic
  // bodies ignore set_velocity (they stay where they are).
  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  // Heading in degrees about y, as the physics has it (the transform's until
  // the body exists).
  float yaw() const;
  // Degrees per second about y.
  float angularVelocity() const;
  void set_angularVelocity(float degreesPerSecond);

  // Centre of mass in the object's local frame (y ignored). Defaults to the
  // centroid of the colliders; setting it pins it there.
  Vector3 centerOfMass() const;
  void set_centerOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // Forces accumulate until the next physics step; kinematic bodies ignore
  // them. Non-finite arguments are refused with a log line.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  // Torque about y (positive turns +z toward +x), in newton metres for Force
  // and Impulse; in degrees/s^2 (Acceleration) and degrees/s (VelocityChange)
  // for the modes that ignore inertia.
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point, rotation included (tyre models).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Places the body and its transform at once (a teleport). Moving the
  // transform directly does the same at the next physics step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider;
  friend class PhysicsScene;
  friend class PhysicsSystem;

  void Attach();  // makes the body and adopts the colliders that belong to it
  void Detach();  // drops the body; its colliders find a new home
  void ApplyMass();
  bool Refuse(const char* what) const;
  // Goes up by one whenever any rigidbody gains or loses its body, so that a
  // collider's cached owner is known to be stale (see Collider::FindRigidbody).
  static uint64_t bodiesSerial() { return bodiesSerial_; }
  static inline uint64_t bodiesSerial_ = 0;
  float CentreInertia() const;

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  bool freezeRotation_ = false;
  bool centerOfMassSet_ = false;
  Vector3 centerOfMass_{};
  Vector3 startVelocity_{};
  float startAngularVelocity_ = 0.0f;

  // Runtime, owned by the PhysicsScene while enabled.
  b2Body* body_ = nullptr;
  PhysicsScene* scene_ = nullptr;
  int slot_ = -1;          // index in the scene's body list
  // The pose body and transform last agreed on: the transform as read back
  // after the physics wrote it, and the body's own plane pose.
  Vector3 syncedPosition_{};
  Quaternion syncedRotation_{};
  float planeX_ = 0, planeY_ = 0, planeAngle_ = 0;
  // The transform's chain stamp as the physics last left it: anything else
  // means game code moved, scaled or re-parented it (or an ancestor).
  uint64_t syncedStamp_ = 0;
  // How many of the body's colliders sit on objects below it rather than on
  // its own: with none, an untouched body has no shape to look at.
  int childColliders_ = 0;
};

}  // namespace busway
