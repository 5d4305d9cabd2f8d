#pragma once
// The lock sign drawn over a locked vehicle in the garage: a padlock, its
// shackle closed, drawn in code.

#include "engine/ui/sprite.h"

namespace busway {

// A square picture, "LockSign"; the same one for every call.
SpriteRef LockSprite();

}  // namespace busway
