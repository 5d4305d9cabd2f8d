#pragma once
// What OnCollisionEnter hands each side of a new contact: the other side's
// collider and everything reachable from it, and where and how hard they met.

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace busway {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vector3 point;   // world position on the plane (y of the receiving object)
  Vector3 normal;  // points from the other side toward the receiver
};

class Collision {
 public:
  Collider* collider = nullptr;  // the other side; valid for the hook's duration
  // Velocity of the other side relative to the receiver at the contact point,
  // at the moment of impact (the solver has not yet pushed them apart).
  Vector3 relativeVelocity;
  ContactPoint contacts[2];
  int contactCount = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;  // the other side's body, or nullptr if static
  const ContactPoint& GetContact(int index) const { return contacts[index < 0 ? 0 : (index > 1 ? 1 : index)]; }
};

}  // namespace busway
