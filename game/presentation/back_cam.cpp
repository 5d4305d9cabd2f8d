/*
 * Applies a global flag to the picture object at Start; a later change of the flag shows only when
 * BackCamOn is called again.
 */
#include "game/presentation/back_cam.h"

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {
// The comma expression yields true, which lets a constant run the registration during static
// initialization.
const bool kReset = (StaticState::Register("BackCam::instance", [] { BackCam::instance = nullptr; }), true);
}

void BackCam::Awake() { instance = this; }
void BackCam::Start() { BackCamOn(); }

void BackCam::BackCamOn() {
  if (backCam) backCam->SetActive(GameConstants::isBackCamON);
}

}  // namespace busway
