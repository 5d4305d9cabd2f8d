#pragma once
// The pure arithmetic of a tween: where a position falls among the loops, and
// the value there. No callbacks, no engine state.

#include <cstdint>

#include "engine/tween/tween_record.h"

namespace busway {

// Loop boundaries and ends are met this close, so 60 steps of 1/60 s end a
// 1 s tween exactly.
inline constexpr double kTweenEpsilon = 1e-6;

struct LoopPoint {
  int64_t loop = 0;   // loops finished before this point
  float fraction = 0;  // 0..1 through the current loop, in play direction
};

// All loops, delay excluded; infinite for endless loops.
double TotalDuration(const TweenRecord& record);
// Yoyo's backward loops come out with the fraction already mirrored. Inline:
// the tween step calls it for every tween.
inline LoopPoint Split(const TweenRecord& r, double position) {
  LoopPoint p;
  if (r.perSecond <= 0.0) {
    p.loop = r.loops > 0 ? r.loops - 1 : 0;
    p.fraction = 1.0f;
  } else {
    // Positions are never negative, so truncation is floor (and skips libm).
    const double loops = position * r.perSecond;
    p.loop = static_cast<int64_t>(loops + kTweenEpsilon * r.perSecond);
    if (r.loops >= 0 && p.loop >= r.loops) {
      p.loop = r.loops - 1;
      p.fraction = 1.0f;
    } else {
      double f = loops - static_cast<double>(p.loop);
      p.fraction = static_cast<float>(f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f));
    }
  }
  if (r.loopType == LoopType::Yoyo && (p.loop & 1)) p.fraction = 1.0f - p.fraction;
  return p;
}
// A Lerp-path value tween at a point: start + change * (eased + loops done).
inline TweenValue EvaluateLerp(const TweenRecord& r, LoopPoint p) {
  const float steps = EvaluateEase(r.ease, p.fraction) +
                      (r.loopType == LoopType::Incremental ? static_cast<float>(p.loop) : 0.0f);
  TweenValue out;
  // All four lanes, used or not (unused ones are 0): one vector operation.
  for (int i = 0; i < 4; ++i) out.v[i] = r.start.v[i] + r.change.v[i] * steps;
  return out;
}
// Fills `change` (and a relative `end`) once `start` is known.
void ResolveChange(TweenRecord& record);
TweenValue Evaluate(const TweenRecord& record, LoopPoint point);

}  // namespace busway
