#include "game/scenes/lock_sprite.h"

#include <cmath>

#include "game/scenes/drawn_sprite.h"

namespace busway {
namespace {

const Color kMetal{0.93f, 0.76f, 0.22f, 1.0f};
const Color kShackle{0.82f, 0.84f, 0.88f, 1.0f};
const Color kKeyhole{0.10f, 0.10f, 0.12f, 1.0f};

// x and y from -1 to 1, y up.
Color At(float x, float y) {
  // The body: a rounded block over the lower part.
  constexpr float kHalfWidth = 0.72f, kTop = 0.12f, kBottom = -0.92f, kCorner = 0.14f;
  float dx = std::fabs(x) - (kHalfWidth - kCorner);
  float dy = std::max(y - (kTop - kCorner), (kBottom + kCorner) - y);
  bool inBody = dx <= 0 || dy <= 0 ? std::fabs(x) <= kHalfWidth && y <= kTop && y >= kBottom
                                   : std::hypot(dx, dy) <= kCorner;
  if (inBody) {
    // A keyhole: a round top and a slot below it.
    bool hole = std::hypot(x, y + 0.32f) < 0.13f || (std::fabs(x) < 0.05f && y < -0.32f && y > -0.62f);
    return hole ? kKeyhole : kMetal;
  }
  // The shackle: half a ring standing on the body.
  constexpr float kRingCentre = 0.3f, kOuter = 0.5f, kInner = 0.32f;
  float r = std::hypot(x, y - kRingCentre);
  if (y >= kRingCentre && r <= kOuter && r >= kInner) return kShackle;
  if (y > kTop - 0.01f && y < kRingCentre && std::fabs(x) <= kOuter && std::fabs(x) >= kInner) return kShackle;
  return {0, 0, 0, 0};
}

}  // namespace

SpriteRef LockSprite() {
  static const SpriteRef sprite = DrawnSprite("LockSign", 160, 3, At);
  return sprite;
}

}  // namespace busway
