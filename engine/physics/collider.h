#pragma once
// Collider: a shape on the ground plane. Under a Rigidbody (on the same object
// or a parent) it is a fixture of that body; otherwise it is a fixture of its
// scene's one static body, in world coordinates, rebuilt when its transform
// moves. A trigger is a sensor: it reports
// OnTriggerEnter/OnTriggerExit and never pushes.
//
// The footprint of the 3D shape (x-z, scaled by the transform's lossy scale)
// goes to the physics; the y extent is kept for bounds and overlap tests.
// A shape that is empty or not finite is refused with a log line and takes no
// part in the physics.

#include <cstdint>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2Body;
class b2Fixture;

namespace busway {

class PhysicsScene;
class Rigidbody;
class Transform;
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

  // Rebuilds the fixture from the current configuration and pose. The setters
  // and the fixed step (after a change of scale, or of the collider's place on
  // its Rigidbody) do it themselves. careful: a rebuild ends the collider's
  // contacts, so triggers it is in report an exit, then an enter again.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Where the object's origin sits in the frame of the body it joins (the
  // world's, for a static collider).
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

  // Moves the collider onto its proper body (or the scene's static one).
  void Attach();
  void Detach();
  // Forgets the physics state without touching Box2D (its world is gone).
  void Forget();
  Rigidbody* FindRigidbody() const;
  Placement PlaceOn(const Rigidbody* owner) const;
  b2Fixture* CreateFixture(b2Body* body, const ShapeBuffer& shape);
  // Whether the shape built at the last attach no longer fits the transforms.
  bool PlacementChanged() const;

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  // Runtime.
  bool wantsPhysics_ = false;  // enabled, whether or not its shape was usable
  b2Fixture* fixture_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;  // set for a fixture on a rigidbody
  PhysicsScene* scene_ = nullptr;
  GameObject* parentAtAttach_ = nullptr;
  int slot_ = -1;  // index in the scene's static list: set for a static collider
  // FindRigidbody's last answer, while no object changed parents and no
  // rigidbody gained or lost its body: the step asks every frame.
  mutable Rigidbody* foundBody_ = nullptr;
  mutable uint64_t foundAtHierarchy_ = UINT64_MAX, foundAtBodies_ = UINT64_MAX;
  // A static collider's transform and its ancestors, as watched when it joined
  // the static list (weak: an old ancestor may be gone before the collider
  // notices it moved away from under it); set while its move waits for the next step.
  std::vector<Ref<Transform>> watched_;
  bool moveQueued_ = false;
  Placement placed_;  // what the fixture was built from
  // For a fixture on a Rigidbody: the change stamp of the transforms between
  // the collider and the body, so that moving the collider on its body costs a
  // rebuild only when it happens.
  uint64_t offsetStamp_ = 0;
};

}  // namespace busway
