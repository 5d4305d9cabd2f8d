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
// Loops finished at `loops` = position * perSecond, before any clamp to the
// last loop. Positions are never negative, so truncation is floor (and skips
// libm).
inline int64_t LoopsDone(const TweenRecord& r, double loops) {
  return static_cast<int64_t>(loops + kTweenEpsilon * r.perSecond);
}
// To 0..1, in the form that compiles to maxsd and minsd (std::clamp, fmin and
// fmax become branches or calls into libm). It differs from them only for -0
// and NaN, which a fraction never is.
inline double ClampFraction(double f) {
  f = f > 0.0 ? f : 0.0;
  return f < 1.0 ? f : 1.0;
}
// Yoyo's backward loops come out with the fraction already mirrored. Inline:
// the tween step calls it for every tween.
inline LoopPoint Split(const TweenRecord& r, double position) {
  LoopPoint p;
  if (r.perSecond <= 0.0) {
    p.loop = r.loops > 0 ? r.loops - 1 : 0;
    p.fraction = 1.0f;
  } else {
    const double loops = position * r.perSecond;
    p.loop = LoopsDone(r, loops);
    if (r.loops >= 0 && p.loop >= r.loops) {
      p.loop = r.loops - 1;
      p.fraction = 1.0f;
    } else {
      p.fraction = static_cast<float>(ClampFraction(loops - static_cast<double>(p.loop)));
    }
  }
  if (r.loopType == LoopType::Yoyo && (p.loop & 1)) p.fraction = 1.0f - p.fraction;
  return p;
}
// The least position past `position` at which Split counts more loops done.
// Rounding puts it a few units either side of loop * duration, and the quick
// step must hand over exactly there, so it is searched for, not estimated.
double NextLoopAt(const TweenRecord& record, double position);
// Fills the quick fields for a Lerp value tween that is short of its end at
// its current position; false when that position is too far out for them.
bool ArmQuick(TweenRecord& record);
// How far along a quick tween is, in changes from its start, at a position
// short of `quickUntil`: Split, the ease and Evaluate's steps with the loop
// already known, so the step keeps no float-to-integer round trip, and gives
// the same bits as Evaluate.
inline float QuickSteps(const TweenRecord& r, double position) {
  const float fraction = static_cast<float>(ClampFraction(position * r.perSecond - static_cast<double>(r.quickLoop)));
  const float eased = CurveOf(r.ease)(r.quickMirrored ? 1.0f - fraction : fraction);
  // Added, never selected away, as Evaluate adds: a curve's -0 comes out +0 alike.
  return eased + (r.loopType == LoopType::Incremental ? r.quickLoop : 0.0f);
}
// Fills `change` (and a relative `end`) once `start` is known.
void ResolveChange(TweenRecord& record);
TweenValue Evaluate(const TweenRecord& record, LoopPoint point);

}  // namespace busway
