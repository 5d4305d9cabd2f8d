#pragma once
// A five-pointed star, point up, drawn in code on a 128-pixel square: the
// rating dialog's stars and the stars a level earns.

#include <string>

#include "engine/render/color.h"
#include "engine/ui/sprite.h"

namespace busway {

// The star filled with `fill`, its picture named `name`. Made once per name,
// so every panel that shows it shares one picture.
SpriteRef StarSprite(const std::string& name, Color fill);

}  // namespace busway
