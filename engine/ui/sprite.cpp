/*
 * Builds immutable sprites, either cut from a texture or carrying just a name. Both texture
 * overloads end in the same clamping path, so a stored rectangle from them lies within the
 * texture.
 */
#include "engine/ui/sprite.h"

#include "engine/core/log.h"

namespace busway {

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

SpriteRef Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect, Vector2 pivot) {
  if (!texture) {
    Log::Warning("Sprite::Create: no texture given; the image will show no picture");
    return nullptr;
  }
  // A rectangle reaching outside the texture would sample pixels that do not exist.
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // Clamping both corners, not the size, keeps the overlap: x = -10 with width 50 becomes 0 to 40.
  // A rectangle wholly outside collapses to zero size.
  Vector2 lo(Mathf::Clamp(rect.x, 0.0f, w), Mathf::Clamp(rect.y, 0.0f, h));
  Vector2 hi(Mathf::Clamp(rect.x + rect.width, 0.0f, w), Mathf::Clamp(rect.y + rect.height, 0.0f, h));
  // Copied out first, because the next line moves the texture pointer away.
  std::string name = texture->name();
  return std::make_shared<const Sprite>(std::move(name), std::move(texture), Rect::FromCorners(lo, hi), pivot);
}

SpriteRef Sprite::Create(std::shared_ptr<const Texture> texture) {
  if (!texture) return Create(nullptr, Rect{});
  Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), whole, {0.5f, 0.5f});
}

SpriteRef Sprite::Named(std::string name) {
  return std::make_shared<const Sprite>(std::move(name), nullptr, Rect{}, Vector2{0.5f, 0.5f});
}

}  // namespace busway
