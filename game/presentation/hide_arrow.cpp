/*
 * Deactivates an object tagged Arrow when their triggers meet and ignores other colliders; nothing
 * here reactivates it.
 */
#include "game/presentation/hide_arrow.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"

namespace busway {

void HideArrow::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Arrow")) return;
  other.gameObject()->SetActive(false);
  Log::Info("Arrows Hidden");
}

}  // namespace busway
