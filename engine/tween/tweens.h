#pragma once
// Tweening: values that move over time, run by the TweenSystem in the tween
// step of every frame (after routines, before late updates).
//
//   Tweens::To(getter, setter, end, seconds)   any float, Vector2/3, Quaternion
//                                              or colour, read at start, written
//                                              every frame
//   Tweens::Sequence()                         a timeline of tweens (sequence.h)
//   Tweens::DelayedCall(seconds, callback)     a callback after a wait
//   Tweens::Kill(target) / KillAll()           stop tweens early
//   transform_tweens.h, ui_tweens.h, material_tweens.h: ready-made tweens of
//   transforms, widgets and materials.
//
// Every maker returns a Tween handle (tween.h) to set ease, loops, delay, time
// base and callbacks. Defaults: ease OutQuad (sequences and delayed calls
// Linear), one loop, no delay, scaled time, killed on completion. A negative
// duration counts as 0; a zero duration completes in the next tween step.

#include <functional>
#include <utility>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tween_value.h"

namespace busway::Tweens {

// The general maker behind every shortcut. `target`, when given, is what
// Kill(target) matches and what ends the tween quietly once destroyed.
Tween Make(TweenPath path, int count, std::function<TweenValue()> getter,
           std::function<void(const TweenValue&)> setter, const TweenValue& end, float duration,
           Object* target = nullptr);

template <class T, class Getter, class Setter>
Tween To(Getter getter, Setter setter, const T& end, float duration, Object* target = nullptr) {
  using Traits = TweenTraits<T>;
  Tween tween = Make(
      Traits::kPath, Traits::kCount, [get = std::move(getter)]() { return Traits::To(get()); }, nullptr,
      Traits::To(end), duration, target);
  // Bound into the record itself, so the tween step reaches the setter in one call.
  World::Get().System<TweenSystem>().Find(tween)->BindSetter(
      [set = std::move(setter)](const TweenValue& v) { set(Traits::From(v)); });
  return tween;
}

// Jolts of a Vector3 value around its start: `vibrato` a second, each up to
// `strength` per axis, straying up to `randomness` degrees from straight back;
// `planar` keeps them in the x-y plane. Starts and ends on the start value.
Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float duration,
            const Vector3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
            bool planar = false, Object* target = nullptr);
// A swing out along `punch` and back, `vibrato` half swings dying away;
// `elasticity` (0..1) is how far past the start it swings back.
Tween Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& punch,
            float duration, int vibrato = 10, float elasticity = 1.0f, Object* target = nullptr);

busway::Sequence Sequence();
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

// Kills the top-level tweens of `target` (jumping each to its end first when
// `complete`); returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll();
// Shakes draw from this seed; the app passes its --seed.
void SetSeed(uint64_t seed);

}  // namespace busway::Tweens
