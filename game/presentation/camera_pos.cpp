/*
 * Records the player's ramp crossings in two static flags shared by all ramp zones. The trigger
 * methods only set them, so leaving a ramp does not clear rampEnter.
 */
#include "game/presentation/camera_pos.h"

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/physics/collider.h"

namespace busway {
namespace {
const bool kReset = (StaticState::Register("CameraPos", [] { CameraPos::rampEnter = CameraPos::rampExit = false; }), true);
}

void CameraPos::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) rampEnter = true;
}

void CameraPos::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) rampExit = true;
}

}  // namespace busway
