#pragma once
// The on-screen steering wheel's picture, drawn in code: a rim, three spokes
// and a hub, with a marker at the top so a turned wheel shows how far it went.

#include "engine/ui/sprite.h"

namespace busway {

// A square picture, "SteeringWheel"; the same one for every call.
SpriteRef SteeringWheelSprite();

}  // namespace busway
