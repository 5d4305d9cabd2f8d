#pragma once
// Easing curves: map a loop's fraction of time (0..1) to its fraction of the
// way (0 at 0, 1 at 1; Back and Elastic overshoot in between).

#include <cstdint>

namespace busway {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Values outside 0..1 are clamped first; an unknown value eases linearly.
float EvaluateEase(Ease ease, float t);

// The curve alone, with no clamp: for callers whose t is in 0..1 already. One
// indirect call, where EvaluateEase adds a call and a clamp before it.
using EaseCurve = float (*)(float t);
extern const EaseCurve kEaseCurves[kEaseCount];
inline EaseCurve CurveOf(Ease ease) {
  const int i = static_cast<int>(ease);
  return i < kEaseCount ? kEaseCurves[i] : kEaseCurves[0];
}

}  // namespace busway
