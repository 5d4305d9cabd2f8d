#pragma once
// What a text measures when drawn: set by the window, which has the fonts.
// Headless runs have none, so the layout check needs a window.

#include <functional>
#include <string>

#include "engine/core/math.h"

namespace busway {

// Width and height in pixels of `text` drawn on one line per newline.
using TextMeasurer = std::function<Vector2(const std::string& text, int pixelSize, bool bold)>;
void SetTextMeasurer(TextMeasurer measurer);

}  // namespace busway
