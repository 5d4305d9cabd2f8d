/*
 * Builds tweens that reach a material through its renderer, fetching `material()` anew on each
 * read and write; a null renderer logs an error and yields an inert handle.
 */
#include "engine/tween/material_tweens.h"

#include "engine/core/log.h"

namespace busway::Tweens {

Tween Tint(MeshRenderer* renderer, const Color& end, float duration) {
  if (!renderer) {
    Log::Error("Tweens::Tint: no renderer given; nothing tweens");
    return Tween();
  }
  return To<Color>([renderer] { return renderer->material().color(); },
                   [renderer](const Color& c) { renderer->material().set_color(c); }, end, duration, renderer);
}

Tween MaterialFloat(MeshRenderer* renderer, std::string property, float end, float duration) {
  if (!renderer) {
    Log::Error("Tweens::MaterialFloat: no renderer given; nothing tweens");
    return Tween();
  }
  // Getter and setter share one immutable string, so copying either closure copies a pointer, and
  // the name lives until the last of them is gone.
  auto name = std::make_shared<const std::string>(std::move(property));
  return To<float>([renderer, name] { return renderer->material().GetFloat(*name); },
                   [renderer, name](float v) { renderer->material().SetFloat(*name, v); }, end, duration, renderer);
}

}  // namespace busway::Tweens
