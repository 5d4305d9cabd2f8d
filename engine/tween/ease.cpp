/*
 * Defines the easing functions and the table that maps each Ease value to one of them. Most
 * families come as an In curve, an Out curve that mirrors it, and an InOut curve that joins two
 * half-size pieces at t = 0.5. The functions expect t in 0..1 and mostly do not check it;
 * EvaluateEase clamps before calling, while users of CurveOf must keep to the range themselves.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace busway {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// The formula alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
float InOutExpo(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

// Beyond 1 the root's argument turns negative and the result is NaN, so t has to be in range here.
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float InOutCirc(float t) {
  return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                  : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
}

// Dips to about -0.1 near t = 0.42 before rising to 1, so callers must accept values below 0.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  float u = t - 1.0f;
  return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
  if (t < 0.5f) return (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f;
  // Runs from -1 to 0 over the second half, so the curve ends at exactly 1.
  float u = 2.0f * t - 2.0f;
  return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

float InElastic(float t) {
  // The sine term is not quite 0 at t = 0 (about -0.0005), so both ends are returned exactly.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
float OutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}
float InOutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  const float c = 2.0f * kPi / 4.5f;
  // The 11.125 offset puts the sine at -1 when t = 0.5, so both halves give 0.5 there and join
  // without a jump.
  return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                  : (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
}

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
// Each half runs a full bounce at double speed and half height, the first one reversed.
float InOutBounce(float t) {
  return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// Pow's loop unrolls once n is a constant, so each power gets a curve of its own.
template <int N> float InPowN(float t) { return InPow(t, N); }
template <int N> float OutPowN(float t) { return OutPow(t, N); }
template <int N> float InOutPowN(float t) { return InOutPow(t, N); }

float Linear(float t) { return t; }
float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float OutSine(float t) { return std::sin(t * kPi / 2.0f); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }

}  // namespace

// In the order of the Ease enumerators.
const EaseCurve kEaseCurves[kEaseCount] = {
    Linear,
    InSine,       OutSine,       InOutSine,
    InPowN<2>,    OutPowN<2>,    InOutPowN<2>,
    InPowN<3>,    OutPowN<3>,    InOutPowN<3>,
    InPowN<4>,    OutPowN<4>,    InOutPowN<4>,
    InPowN<5>,    OutPowN<5>,    InOutPowN<5>,
    InExpo,       OutExpo,       InOutExpo,
    InCirc,       OutCirc,       InOutCirc,
    InBack,       OutBack,       InOutBack,
    InElastic,    OutElastic,    InOutElastic,
    InBounce,     OutBounce,     InOutBounce,
};

float EvaluateEase(Ease ease, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  // CurveOf does the bounds check on ease, so an out-of-range value lands on the table's first
  // entry, Linear.
  return CurveOf(ease)(t);
}

}  // namespace busway
