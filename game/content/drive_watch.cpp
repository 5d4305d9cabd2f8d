/*
 * Records a drive's outcome from physics callbacks: the first hurdle or barrier touched, and when
 * the finish trigger was first entered.
 */
#include "game/content/drive_watch.h"

#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace busway {

void DriveWatch::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  // Contacts after the finish no longer count as a crash.
  if (!other || !touched_.empty() || finished_) return;
  if (other->CompareTag("Hurdle") || other->CompareTag("Barrier")) {
    touched_ = other->name() + " (" + other->tag() + ")";
  }
}

void DriveWatch::OnTriggerEnter(Collider& other) {
  if (finished_ || !other.gameObject()->CompareTag("FinishLine")) return;
  finished_ = true;
  finishTime_ = Time::time();
}

}  // namespace busway
