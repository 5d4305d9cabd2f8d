#pragma once
// Collider: a shape on the ground plane. Under a Rigidbody (on the same object
// or a parent) it is a fixture of that body; otherwise it is a static body of
// its own that follows its transform. A trigger is a sensor: it reports
// OnTriggerEnter/OnTriggerExit and never pushes.
//
// The footprint of the 3D shape (x-z, scaled by the transform's lossy scale)
// goes to the physics; the y extent is kept for bounds and overlap tests.
// A shape that is empty or not finite is refused with a log line and takes no
// part in the physics.

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace busway {

class PhysicsScene;
class Rigidbody;
struct ShapeBuffer;

class Collider : public Component {
 public:
  Collider() = default;
  // Copies configuration only, never the physics state.
  Collider(const Collider& other);

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);
  float friction() const { return friction_; }
  void set_friction(float friction);
  float bounciness() const { return bounciness_; }
  void set_bounciness(float bounciness);

  // The body it moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the 3D shape, from the transform.
  virtual Bounds bounds() const = 0;
  // Whether the collider currently has a fixture in the physics.
  bool inPhysics() const { return fixture_ != nullptr; }

  // Rebuilds the fixture from the current configuration and pose. Size and
  // centre setters do it themselves; call it after changing the scale, or the
  // pose of a collider relative to its Rigidbody.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Where the object's origin sits in the frame of the body it joins.
  struct Placement {
    float x = 0, y = 0;  // plane coordinates in the body frame
    float angle = 0;     // radians, plane sense (counter-clockwise seen from above)
    Vector3 scale;       // absolute lossy scale of the object
  };
  // Fills `out` with the plane shape in body coordinates. Returns false, having
  // logged why, when the shape cannot take part in the physics.
  virtual bool MakeShape(const Placement& placement, ShapeBuffer& out) const = 0;
  // Logs the refusal of this collider's shape and returns false.
  bool RefuseShape(const char* why) const;

 private:
  friend class PhysicsScene;
  friend class PhysicsSystem;
  friend class Rigidbody;
  friend class Physics;

  // Moves the collider onto its proper body (or a new static one).
  void Attach();
  void Detach();
  // Forgets the physics state without touching Box2D (its world is gone).
  void Forget();
  Rigidbody* FindRigidbody() const;

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  // Runtime.
  bool wantsPhysics_ = false;  // enabled, whether or not its shape was usable
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;       // set for a static collider
  Rigidbody* rigidbody_ = nullptr;  // set for a fixture on a rigidbody
  PhysicsScene* scene_ = nullptr;
  GameObject* parentAtAttach_ = nullptr;
  int slot_ = -1;        // index in the scene's static list
  Transform* poseSource_ = nullptr;  // own transform, kept at hand for the per-step check
  int parentSlot_ = -1;  // the scene's watch on the parent's pose, for a static child
  // A static collider moves only when its own local pose or its parent's pose
  // changes; both are compared without recomputing the world pose.
  Vector3 syncedLocalPosition_{};
  Quaternion syncedLocalRotation_{};
};

}  // namespace busway
