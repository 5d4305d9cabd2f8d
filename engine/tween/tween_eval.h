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
// Split for the quick step, whose tween has a duration and is short of its
// end: the same point with no branch but the Yoyo mirror, which compiles to a
// select.
inline LoopPoint SplitMidway(const TweenRecord& r, double position) {
  const double loops = position * r.perSecond;
  LoopPoint p;
  p.loop = static_cast<int64_t>(loops + kTweenEpsilon * r.perSecond);
  double f = loops - static_cast<double>(p.loop);
  f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);  // std::fmin and fmax are calls into libm here
  const bool mirrored = r.loopType == LoopType::Yoyo && (p.loop & 1);
  p.fraction = static_cast<float>(f);
  p.fraction = mirrored ? 1.0f - p.fraction : p.fraction;  // as Split mirrors, to the bit
  return p;
}
// How far along a Lerp-path value tween is at a point, in changes from its
// start: the eased fraction plus the loops done when incremental. The point's
// fraction must be in 0..1, as Split and SplitMidway leave it.
inline float LerpSteps(const TweenRecord& r, LoopPoint p) {
  const float eased = CurveOf(r.ease)(p.fraction);
  // A select, not an add of 0 to every other tween.
  return r.loopType == LoopType::Incremental ? eased + static_cast<float>(p.loop) : eased;
}
// Fills `change` (and a relative `end`) once `start` is known.
void ResolveChange(TweenRecord& record);
TweenValue Evaluate(const TweenRecord& record, LoopPoint point);

}  // namespace busway
