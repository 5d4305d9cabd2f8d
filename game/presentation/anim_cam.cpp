/*
 * Activates the animcam object when a collision brings contact with something tagged FinishLine;
 * nothing here deactivates it again.
 */
#include "game/presentation/anim_cam.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"

namespace busway {

void AnimCam::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (other && other->CompareTag("FinishLine") && animcam) animcam->SetActive(true);
}

}  // namespace busway
