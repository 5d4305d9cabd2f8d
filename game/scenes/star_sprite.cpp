#include "game/scenes/star_sprite.h"

#include <cmath>
#include <map>
#include <numbers>

#include "game/scenes/drawn_sprite.h"

namespace busway {
namespace {

constexpr int kStarPixels = 128;
constexpr int kSamples = 4;  // per side of a pixel: smooth edges without a rasteriser

// Inside the five-pointed star centred on the texture (0 ... 1, rows top down), point up.
bool InStar(float x, float y) {
  constexpr float kOuter = 0.48f, kInner = 0.19f;
  float dx = x - 0.5f, dy = 0.5f - y;  // texture rows run top to bottom
  float r = std::hypot(dx, dy);
  if (r > kOuter) return false;
  float angle = std::atan2(dx, dy);  // 0 at the top point
  constexpr float kSector = 2 * std::numbers::pi_v<float> / 5;
  float a = std::fmod(std::fabs(angle), kSector);
  if (a > kSector / 2) a = kSector - a;  // 0 at a point, kSector / 2 between two
  // The edge from a point (kOuter, 0) to the inner corner (kInner, kSector / 2), in polar form.
  float px = kOuter, py = 0;
  float qx = kInner * std::cos(kSector / 2), qy = kInner * std::sin(kSector / 2);
  float sx = r * std::cos(a), sy = r * std::sin(a);
  return (qx - px) * (sy - py) - (qy - py) * (sx - px) >= 0;
}

}  // namespace

SpriteRef StarSprite(const std::string& name, Color fill) {
  static std::map<std::string, SpriteRef> made;
  SpriteRef& sprite = made[name];
  if (!sprite) {
    sprite = DrawnSprite(name, kStarPixels, kSamples, [fill](float x, float y) {
      return InStar((x + 1) * 0.5f, (1 - y) * 0.5f) ? fill : Color{0, 0, 0, 0};
    });
  }
  return sprite;
}

}  // namespace busway
