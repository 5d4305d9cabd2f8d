/*
 * Averages a grid of evenly spaced samples inside each pixel and wraps the finished texture as a
 * sprite.
 */
#include "game/scenes/drawn_sprite.h"

#include <memory>

#include "engine/render/texture.h"

namespace busway {

SpriteRef DrawnSprite(const std::string& name, int pixels, int samples, const std::function<Color(float, float)>& at) {
  auto texture = std::make_shared<Texture>(pixels, pixels, name);
  for (int py = 0; py < pixels; ++py) {
    for (int px = 0; px < pixels; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Samples sit at cell centres: with 4 pixels and 1 sample, x runs -0.75, -0.25, 0.25,
          // 0.75.
          float x = (px + (sx + 0.5f) / samples) / pixels * 2.0f - 1.0f;
          float y = 1.0f - (py + (sy + 0.5f) / samples) / pixels * 2.0f;  // texture rows run top down
          Color c = at(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      // Colour is weighted by alpha, so uncovered samples don't darken edges: one opaque red
      // sample in four gives full red at alpha 0.25.
      Color c = a > 0 ? Color{r / a, g / a, b / a, a / static_cast<float>(samples * samples)} : Color{0, 0, 0, 0};
      texture->SetPixel(px, py, c);
    }
  }
  return Sprite::Create(std::move(texture));
}

}  // namespace busway
