/*
 * A plain value type for colour arithmetic: operations return a new colour, and apart from Lerp's
 * t nothing is clamped, so channels outside 0..1 are kept as given.
 */
#pragma once
// An RGBA colour with float channels in 0..1, as images and texts carry it.

#include "engine/core/math.h"

namespace busway {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Exact float comparison: colours that differ only by rounding are unequal.
  bool operator==(const Color&) const = default;

  static Color Lerp(const Color& from, const Color& to, float t) {
    // Keeps the blend between its two ends: a t of 1.5 gives `to`, not a colour beyond it.
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace busway
