/*
 * Derives the object, transform and body from the stored collider for both a contact and a ray
 * hit; a null collider yields null.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace busway {

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
// The body may sit on a parent, so its object can differ from gameObject().
Rigidbody* Collision::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace busway
