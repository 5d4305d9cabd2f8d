#include "game/scenes/steering_wheel_sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "game/scenes/drawn_sprite.h"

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

}  // namespace

SpriteRef SteeringWheelSprite() {
  static const SpriteRef sprite = DrawnSprite("SteeringWheel", kPixels, kSamples, At);
  return sprite;
}

}  // namespace busway
