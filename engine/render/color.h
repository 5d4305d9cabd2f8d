/*
 * A plain four-float value whose arithmetic treats alpha like the other channels and never clamps,
 * so sums and differences may leave 0..1.
 */
#pragma once
// Linear RGBA colour with components in 0..1, as materials, lights and UI
// widgets carry it.

#include "engine/core/math.h"

namespace busway {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // Alpha is added too: two opaque colours sum to an alpha of 2.
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Compares the floats exactly, so colours that differ only by rounding are unequal.
  bool operator==(const Color&) const = default;

  static Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  // With t outside 0..1 this extrapolates: black to white at 1.5 gives 1.5 in r, g and b, where
  // Lerp stops at 1.
  static Color LerpUnclamped(const Color& x, const Color& y, float t) { return x + (y - x) * t; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace busway
