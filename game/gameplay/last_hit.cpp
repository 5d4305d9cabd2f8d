/*
 * Keeps the latest cause only: a later hurdle, barrier or missed stop overwrites the tag, and
 * other contacts leave it alone.
 */
#include "game/gameplay/last_hit.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

namespace busway {

void LastHit::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (other && (other->tag() == "Hurdle" || other->tag() == "Barrier")) tag_ = other->tag();
}

void LastHit::OnStopMissed(BusStop&) { tag_ = "BusStop"; }

}  // namespace busway
