/*
 * Reads the control mode every frame and recolours both keys, so nothing has to announce a mode
 * change.
 */
#include "game/gameplay/control_mode_buttons.h"

#include "game/state/game_constants.h"

namespace busway {

void ControlModeButtons::Update() {
  bool steering = GameConstants::ControllerMode == kControlSteering;
  if (Image* a = arrows.get()) a->set_color(steering ? other : chosen);
  if (Image* w = wheel.get()) w->set_color(steering ? chosen : other);
}

}  // namespace busway
