#include "game/scenes/steering_wheel_sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/texture.h"

namespace busway {
namespace {

constexpr int kPixels = 256;
constexpr int kSamples = 3;  // per side of a pixel: smooth edges without a rasteriser

const Color kRim{0.16f, 0.17f, 0.20f, 1.0f};
const Color kGrip{0.30f, 0.32f, 0.36f, 1.0f};
const Color kMarker{0.95f, 0.75f, 0.15f, 1.0f};

// Distance from p to the segment a-b.
float ToSegment(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// What covers the point (x, y), in units of the picture's half width from its
// centre, y up; alpha 0 where nothing does.
Color At(float x, float y) {
  float r = std::hypot(x, y);
  constexpr float kOuter = 0.98f, kInner = 0.78f;
  if (r <= kOuter && r >= kInner) {
    // A short bright marker on the rim's top tells the wheel's turn at a glance.
    bool top = y > 0 && std::fabs(std::atan2(x, y)) < 0.12f;
    return top ? kMarker : (r > 0.9f ? kGrip : kRim);
  }
  if (r < 0.24f) return kRim;  // the hub
  // Spokes to the left, the right and straight down.
  constexpr float kSpoke = 0.08f;
  if (ToSegment(x, y, 0, 0, -kInner, 0.05f) < kSpoke || ToSegment(x, y, 0, 0, kInner, 0.05f) < kSpoke ||
      ToSegment(x, y, 0, 0, 0, -kInner) < kSpoke) {
    return kRim;
  }
  return {0, 0, 0, 0};
}

void Paint(Texture& texture) {
  for (int py = 0; py < kPixels; ++py) {
    for (int px = 0; px < kPixels; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          float x = (px + (sx + 0.5f) / kSamples) / kPixels * 2.0f - 1.0f;
          float y = 1.0f - (py + (sy + 0.5f) / kSamples) / kPixels * 2.0f;  // texture rows run top down
          Color c = At(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      Color c = a > 0 ? Color{r / a, g / a, b / a, a / (kSamples * kSamples)} : Color{0, 0, 0, 0};
      texture.SetPixel(px, py, c);
    }
  }
}

}  // namespace

SpriteRef SteeringWheelSprite() {
  // Painted when first drawn: a headless run never pays for it.
  static const SpriteRef sprite = Sprite::Create(Texture::Painted(kPixels, kPixels, "SteeringWheel", Paint));
  return sprite;
}

}  // namespace busway
