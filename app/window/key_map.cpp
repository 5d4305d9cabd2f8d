/*
 * Translates SDL key codes to the game's own, by arithmetic for letters and digits and by a switch
 * for the rest.
 */
#include "app/window/key_map.h"

namespace busway {

KeyCode KeyFromSdl(SDL_Keycode key) {
  // This needs KeyCode to list A to Z in an unbroken run, as SDL does: SDLK_c becomes A + 2. The
  // digits need the same from Alpha0.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
  }
}

}  // namespace busway
