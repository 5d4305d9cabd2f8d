#pragma once
// The keyboard keys the game knows, from SDL's key codes.

#include <SDL2/SDL_keycode.h>

#include "engine/core/input.h"

namespace busway {

// KeyCode::None for a key the game does not read.
KeyCode KeyFromSdl(SDL_Keycode key);

}  // namespace busway
