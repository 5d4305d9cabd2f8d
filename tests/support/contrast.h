#pragma once
// Whether a text reads against what is drawn behind it: WCAG's contrast ratio,
// and the colour behind a text made up from the images above it.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"

namespace busway::testing {

// 1 (none) to 21.
inline double Contrast(Color a, Color b) {
  auto luminance = [](Color c) {
    auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The images on the text's ancestors, see-through ones blended over the
// next one up, down to the first opaque one (or black, the menus' backdrop).
// Nothing when no ancestor draws an image: what shows there is the 3D scene.
inline std::optional<Color> Behind(const GameObject* text) {
  Color out{0, 0, 0, 0};
  float cover = 1;  // how much of what lies further back still shows
  bool any = false;
  for (const GameObject* o = text->parent(); o; o = o->parent()) {
    const Image* image = o->GetComponent<Image>();
    if (!image || image->sprite()) continue;
    Color c = image->color();
    any = true;
    out.r += cover * c.a * c.r;
    out.g += cover * c.a * c.g;
    out.b += cover * c.a * c.b;
    cover *= 1 - c.a;
    if (cover < 0.01f) break;
  }
  if (!any) return std::nullopt;
  out.a = 1;
  return out;
}

}  // namespace busway::testing
