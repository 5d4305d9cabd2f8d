/*
 * Converts SDL's controller codes and raw axis readings into the game's own values; the casts rely
 * on the numbering checked at build time.
 */
#include "app/window/pad_map.h"

#include <algorithm>

namespace busway {

// The game's lists follow SDL's order, so the mapping is an index check.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(PadButton::A));
static_assert(SDL_CONTROLLER_BUTTON_START == static_cast<int>(PadButton::Start));
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));
static_assert(SDL_CONTROLLER_AXIS_LEFTX == static_cast<int>(PadAxis::LeftX));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::TriggerRight));

PadButton PadButtonFromSdl(Uint8 button) {
  return button < static_cast<int>(PadButton::Count) ? static_cast<PadButton>(button) : PadButton::Count;
}

PadAxis PadAxisFromSdl(Uint8 axis) {
  return axis < static_cast<int>(PadAxis::Count) ? static_cast<PadAxis>(axis) : PadAxis::Count;
}

// The negative side has one step more than the positive: -32768 / 32767 is about -1.00003, which
// the max lifts to -1, while 32767 gives exactly 1.
float PadAxisValue(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }

}  // namespace busway
