#pragma once
// Game-controller buttons and axes as the game reads them, from SDL's.

#include <SDL2/SDL_gamecontroller.h>

#include "engine/core/input.h"

namespace busway {

// PadButton::Count for a button the game does not read (paddles, touchpad...).
PadButton PadButtonFromSdl(Uint8 button);
// PadAxis::Count for an unknown axis.
PadAxis PadAxisFromSdl(Uint8 axis);
// SDL's -32768..32767 as -1..1; triggers (0..32767) as 0..1.
float PadAxisValue(Sint16 value);

}  // namespace busway
