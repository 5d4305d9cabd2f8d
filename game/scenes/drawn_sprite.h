#pragma once
// Pictures drawn in code: a square texture filled from a function of the
// point, sampled a few times per pixel so edges come out smooth without a
// rasteriser. The interface's round and pointed shapes (the steering wheel,
// stars, the lock sign) are made this way.

#include <functional>
#include <string>

#include "engine/render/color.h"
#include "engine/ui/sprite.h"

namespace busway {

// `at(x, y)` gives the colour at a point, x and y from -1 to 1 across the
// picture from its centre, y up; alpha 0 where nothing covers it.
SpriteRef DrawnSprite(const std::string& name, int pixels, int samples, const std::function<Color(float, float)>& at);

}  // namespace busway
