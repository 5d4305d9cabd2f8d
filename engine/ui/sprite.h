#pragma once
// A picture for an image widget: a rectangle cut from a texture, or an asset
// known by name only (drawn by the app, which looks the name up).
// Sprites are shared and immutable; images hold them by SpriteRef.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/rect.h"

namespace busway {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprite {
 public:
  // `rect` in texture pixels (clamped to the texture), `pivot` normalised.
  // A null texture gives a null sprite and a warning.
  static SpriteRef Create(std::shared_ptr<const Texture> texture, Rect rect,
                          Vector2 pivot = {0.5f, 0.5f});
  // The whole texture, pivot at its centre.
  static SpriteRef Create(std::shared_ptr<const Texture> texture);
  static SpriteRef Named(std::string name);

  const std::string& name() const { return name_; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }

  Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot);

 private:
  std::string name_;
  std::shared_ptr<const Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace busway
