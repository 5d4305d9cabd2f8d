#include "game/presentation/s2.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace busway {

void S2::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (!other) return;
  if (other->CompareTag("Wall")) {
    // On the ground plane an upright ball's own up has no ground component and
    // would stop it dead; it springs away from the wall instead, at 1 m/s.
    if (auto* body = GetComponent<Rigidbody>(); body && collision.contactCount > 0) {
      Vector3 away = collision.GetContact(0).normal;
      away.y = 0.0f;
      if (away.sqrMagnitude() > 0.0f) body->set_velocity(away.normalized());
    }
    if (sound1) sound1->Play();
  } else if (other->CompareTag("Player")) {
    if (sound2) sound2->Play();
    ++collisionCount;
  }
}

void S2::Update() {
  if (collisionCount != kHitsToClear) return;
  if (ball1) Destroy(ball1.get());
  if (ball2) Destroy(ball2.get());
}

}  // namespace busway
