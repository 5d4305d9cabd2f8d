/*
 * Computes a tween's value from its record and a point in its loops. ResolveChange must run first,
 * once the start value is known, to fix the change and the absolute end; Evaluate then eases the
 * fraction and branches by kind into a shake, a punch or a path. ArmQuick and NextLoopAt prepare
 * the shortcut in QuickSteps, which must give the same bits as Evaluate. Shake jolts come from
 * hashing the seed and jolt number, so they need no stored state and repeat exactly.
 */
#include "engine/tween/tween_eval.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace busway {
namespace {

Quaternion AsRotation(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
TweenValue FromRotation(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }

// The rotation from start to end, turned `times` times more.
Quaternion Repeated(const Quaternion& start, const Quaternion& end, int64_t times) {
  // Takes the turn from start to end as an angle about an axis and multiplies the angle: a 90
  // degree turn with `times` 2 gives start turned by 180. The clamp keeps a `w` rounded just past
  // 1 from making acos return NaN.
  Quaternion delta = (end * Quaternion::Inverse(start)).normalized();
  float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  Vector3 axis{delta.x, delta.y, delta.z};
  // With almost no turn there is no usable axis to normalize.
  if (axis.magnitude() < 1e-6f) return start;
  return Quaternion::AngleAxis(angle * static_cast<float>(times), axis.normalized()) * start;
}

// splitmix64: cheap, well mixed, and the same everywhere.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
float Unit(uint64_t seed, int k, int salt) {
  uint64_t h = Mix(seed ^ Mix(static_cast<uint64_t>(k) * 4 + static_cast<uint64_t>(salt)));
  // Keeps the top 24 bits, which a float holds exactly, giving a value from 0 up to but not
  // including 1.
  return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}
Vector3 RandomDirection(uint64_t seed, int k) {
  // Height and angle drawn evenly give directions spread evenly over the sphere. The max below
  // stops rounding from putting a negative number under the root.
  float z = Unit(seed, k, 0) * 2.0f - 1.0f;
  float phi = Unit(seed, k, 1) * 2.0f * Mathf::PI;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// Jolt k swings roughly back against jolt k-1, straying by up to `randomness`.
Vector3 JoltDirection(const ShakeSettings& s, int k) {
  if (s.planar) {
    float degrees = Unit(s.seed, 0, 2) * 360.0f + 180.0f * static_cast<float>(k) +
                    (Unit(s.seed, k, 3) * 2.0f - 1.0f) * s.randomness;
    float rad = degrees * Mathf::Deg2Rad;
    return {std::cos(rad), std::sin(rad), 0.0f};
  }
  Vector3 straight = RandomDirection(s.seed, 0) * (k % 2 == 0 ? 1.0f : -1.0f);
  // The turn away from the straight line is capped at a random share of `randomness`, so 0 leaves
  // a pure back-and-forth.
  Quaternion stray = Quaternion::RotateTowards(Quaternion::identity(),
                                               Quaternion::FromToRotation(straight, RandomDirection(s.seed, k)),
                                               s.randomness * Unit(s.seed, k, 4));
  return stray * straight;
}

// Jolt 0 and the last are the start itself, so a shake begins and ends in place.
Vector3 Jolt(const ShakeSettings& s, int k) {
  if (k <= 0 || k >= s.segments) return {};
  // With 10 segments jolt 1 has 0.9 of its strength and jolt 9 has 0.1.
  float fade = s.fadeOut ? static_cast<float>(s.segments - k) / static_cast<float>(s.segments) : 1.0f;
  return Vector3::Scale(JoltDirection(s, k), s.strength) * fade;
}

// Blends between neighbouring jolts: progress 0.25 over 10 segments is 2.5, halfway from jolt 2 to
// jolt 3. At progress 1 the clamp picks the last segment, whose far end is the start itself.
Vector3 ShakeOffset(const ShakeSettings& s, float progress) {
  float along = progress * static_cast<float>(s.segments);
  int k = std::clamp(static_cast<int>(std::floor(along)), 0, s.segments - 1);
  return Vector3::LerpUnclamped(Jolt(s, k), Jolt(s, k + 1), along - static_cast<float>(k));
}

// Each half swing is one hump of the sine, shrinking towards the end. With vibrato 10, progress
// 0.05 gives 0.95 of the punch, and 0.15 gives -0.85 times the elasticity.
Vector3 PunchOffset(const ShakeSettings& s, float progress) {
  float wave = std::sin(Mathf::PI * static_cast<float>(s.vibrato) * progress);
  if (wave < 0.0f) wave *= s.elasticity;
  return s.strength * ((1.0f - progress) * wave);
}

TweenValue Offset(const TweenValue& start, const Vector3& offset) {
  TweenValue out = start;
  for (int i = 0; i < 3; ++i) out.v[i] += offset[i];
  return out;
}

TweenValue Along(const TweenRecord& r, float eased, int64_t loop) {
  if (r.path == TweenPath::Slerp) {
    Quaternion from = AsRotation(r.start), to = AsRotation(r.more->end);
    if (loop > 0) {
      // `from` must be computed before `to` is overwritten, as both calls need the original end.
      from = Repeated(AsRotation(r.start), to, loop);
      to = Repeated(AsRotation(r.start), to, loop + 1);
    }
    return FromRotation(Quaternion::SlerpUnclamped(from, to, eased));
  }
  TweenValue out;
  // Counts in whole changes: start 0, change 5, loop 2 and eased 0.5 give 12.5. QuickSteps adds
  // the same way, so both must change together.
  const float steps = eased + static_cast<float>(loop);
  for (int i = 0; i < r.count; ++i) out.v[i] = r.start.v[i] + r.change.v[i] * steps;
  return out;
}

}  // namespace

double TotalDuration(const TweenRecord& r) {
  if (r.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(r.duration) * r.loops;
}

double NextLoopAt(const TweenRecord& r, double position) {
  // Non-negative doubles order as their bit patterns, so the search steps
  // through every double between two bounds.
  const auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
  // True when a position counts more loops than the current one. It turns from false to true once
  // as positions grow, which the search relies on; `perSecond` must be above 0, or it would have
  // no turning point.
  const auto past = [&r, now = LoopsDone(r, position * r.perSecond)](uint64_t at) {
    return LoopsDone(r, std::bit_cast<double>(at) * r.perSecond) > now;
  };
  const double guess = static_cast<double>(LoopsDone(r, position * r.perSecond) + 1) / r.perSecond - kTweenEpsilon;
  const uint64_t floor = bits(position);
  uint64_t below = floor, above = bits(std::max(position, guess));
  // Gallop from the guess to two bounds around the answer, then halve.
  uint64_t step = 1;
  if (past(above)) {
    for (;;) {
      // Stops at `floor` instead of wrapping below zero. The current position is never past
      // itself, so this search ends there at the latest.
      const uint64_t at = above - floor > step ? above - step : floor;
      if (!past(at)) {
        below = at;
        break;
      }
      above = at;
      step *= 2;
    }
  } else {
    for (below = above;; step *= 2) {
      const uint64_t at = below + step;
      if (past(at)) {
        above = at;
        break;
      }
      below = at;
    }
  }
  // `below` is not past and `above` is, throughout; once they are adjacent doubles, `above` is the
  // least position sought.
  while (above - below > 1) {
    const uint64_t mid = below + (above - below) / 2;
    (past(mid) ? above : below) = mid;
  }
  return std::bit_cast<double>(above);
}

bool ArmQuick(TweenRecord& r) {
  const int64_t loop = LoopsDone(r, r.elapsed * r.perSecond);
  // Past 2^24 loops a float no longer holds the count exactly; the full step
  // keeps such a tween.
  constexpr int64_t kExactLoops = int64_t{1} << 24;
  if (loop >= kExactLoops || (r.loops >= 0 && loop >= r.loops)) return false;
  // For an endless tween the total is infinite, so the next loop decides. Three loops of 1 s at
  // 1.4 hand over near 1.999999.
  r.quickUntil = std::min(TotalDuration(r) - kTweenEpsilon, NextLoopAt(r, r.elapsed));
  r.quickLoop = static_cast<float>(loop);
  r.quickMirrored = r.loopType == LoopType::Yoyo && (loop & 1);
  return true;
}

// Rewrites `end` as an absolute value, so with `relative` set it is not repeatable: start 10 and
// offset 5 give end 15, which a second pass would take as the offset.
void ResolveChange(TweenRecord& r) {
  if (r.kind != TweenKind::Value) return;
  if (r.path == TweenPath::Slerp) {
    if (r.relative) r.more->end = FromRotation(AsRotation(r.start) * AsRotation(r.more->end));
    return;
  }
  for (int i = 0; i < r.count; ++i) {
    if (r.relative) {
      r.change.v[i] = r.more->end.v[i];
    } else if (r.shortestAngles) {
      r.change.v[i] = Mathf::DeltaAngle(r.start.v[i], r.more->end.v[i]);
    } else {
      r.change.v[i] = r.more->end.v[i] - r.start.v[i];
    }
    r.more->end.v[i] = r.start.v[i] + r.change.v[i];
  }
}

TweenValue Evaluate(const TweenRecord& r, LoopPoint p) {
  const float eased = EvaluateEase(r.ease, p.fraction);
  switch (r.kind) {
    case TweenKind::Shake: return Offset(r.start, ShakeOffset(r.more->shake, eased));
    case TweenKind::Punch: return Offset(r.start, PunchOffset(r.more->shake, eased));
    // Loop types other than Incremental pass loop 0, so each loop covers the same range.
    case TweenKind::Value: return Along(r, eased, r.loopType == LoopType::Incremental ? p.loop : 0);
    default: return r.start;
  }
}

}  // namespace busway
