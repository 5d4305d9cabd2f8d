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
// Yoyo's backward loops come out with the fraction already mirrored.
LoopPoint Split(const TweenRecord& record, double position);
// Fills `change` (and a relative `end`) once `start` is known.
void ResolveChange(TweenRecord& record);
TweenValue Evaluate(const TweenRecord& record, LoopPoint point);

}  // namespace busway
