#pragma once
// One pooled tween as the system stores it. Internal to engine/tween: game
// code holds Tween handles, never records.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/tween_value.h"

namespace busway {

enum class TweenKind : uint8_t {
  Value,     // start to end along a TweenPath
  Shake,     // random jolts around the start, one every segment
  Punch,     // a damped swing along the punch vector and back
  Sequence,  // a timeline of nested tweens
  Call,      // no value: waits its duration, then completes (delayed calls)
};

// Shake and punch settings. A shake picks its jolts from `seed`, so two runs
// built in the same order shake the same way.
struct ShakeSettings {
  Vector3 strength{};
  float randomness = 90.0f;  // shake: degrees a jolt may stray from straight back
  float elasticity = 1.0f;   // punch: how far past the start the swing goes back, 0..1
  int vibrato = 10;          // shake: jolts per second; punch: half swings over the whole
  int segments = 2;          // shake: jolts over the whole
  bool fadeOut = true;
  bool planar = false;  // shake in the x-y plane only (interface positions)
  uint64_t seed = 0;
};

struct SequenceChild {
  uint32_t slot;
  double at;      // start within one loop of the sequence
  double length;  // all the child's loops
};

// What the tween step does not read every frame: read when a tween starts,
// ends or is changed.
struct TweenDetails {
  double delayElapsed = 0.0;
  float delay = 0.0f;
  uint32_t generation = 0;
  uint32_t slot = 0;
  TweenValue end;
  Ref<Object> target;
  std::function<TweenValue()> getter;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  ShakeSettings shake;
  std::vector<SequenceChild> children;
  double lastInsert = 0.0;
};

// The fields the tween step reads every frame, two cache lines a tween, packed
// one after another; the rest sits in `more`.
struct alignas(64) TweenRecord {
  double elapsed = 0.0;    // position over all loops, delay excluded
  double perSecond = 0.0;  // 1 / duration, 0 for none: spares the step a division
  int64_t bornFrame = 0;
  float duration = 0.0f;  // one loop; change it through SetDuration
  int loops = 1;          // -1: forever
  TweenDetails* more = nullptr;
  bool alive = false;
  bool nested = false;     // owned by a sequence, which drives it
  bool playing = true;
  bool started = false;    // start values taken, OnStart run
  bool completed = false;  // at its end; cleared when moved back
  bool delayDone = false;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  bool shortestAngles = false;  // Euler values that turn each axis the short way
  bool hasTarget = false;
  bool hasOnUpdate = false;
  bool entered = false;  // sequences: some child has been reached
  TweenKind kind = TweenKind::Value;
  TweenPath path = TweenPath::Lerp;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  uint8_t count = 1;  // floats in use
  TweenValue start, change;
  std::function<void(const TweenValue&)> setter;

  void SetDuration(float seconds) {
    duration = seconds;
    perSecond = seconds > 0.0f ? 1.0 / seconds : 0.0;
  }
};
static_assert(sizeof(TweenRecord) == 128, "the tween step reads two cache lines a tween");

}  // namespace busway
