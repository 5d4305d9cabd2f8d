/*
 * Makers that turn a getter, a setter and settings into a running tween. Each creates a record in
 * the world's TweenSystem, finds it again through its handle and fills it in before returning. No
 * value is read here: the getter runs when the tween first advances, so the start is whatever the
 * value is by then. The kill and seed functions pass straight through to the same system.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace busway::Tweens {
namespace {
TweenSystem& System() { return World::Get().System<TweenSystem>(); }
}  // namespace

Tween Make(TweenPath path, int count, std::function<TweenValue()> getter,
           std::function<void(const TweenValue&)> setter, const TweenValue& end, float duration, Object* target) {
  Tween tween = System().Create(TweenKind::Value, duration, target);
  // Find cannot return null here, since Create has just made the slot alive with this generation.
  TweenRecord& r = *System().Find(tween);
  r.path = path;
  r.count = static_cast<uint8_t>(count);
  r.more->getter = std::move(getter);
  // To passes no setter and binds its own afterwards.
  if (setter) r.BindSetter(std::move(setter));
  r.more->end = end;
  return tween;
}

namespace {
int CheckedVibrato(int vibrato) {
  if (vibrato >= 1) return vibrato;
  Log::Warning("Tween: vibrato " + std::to_string(vibrato) + " raised to 1");
  return 1;
}

Tween MakeJolts(TweenKind kind, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                float duration, Object* target, const ShakeSettings& settings) {
  Tween tween = System().Create(kind, duration, target);
  TweenRecord& r = *System().Find(tween);
  r.count = 3;
  r.more->getter = [get = std::move(getter)]() { return TweenTraits<Vector3>::To(get()); };
  r.BindSetter([set = std::move(setter)](const TweenValue& v) { set(TweenTraits<Vector3>::From(v)); });
  r.more->shake = settings;
  // Drawn after the settings are copied in, which would overwrite it. Punches draw a seed too, so
  // adding one shifts the seeds of later shakes.
  r.more->shake.seed = System().NextSeed();
  return tween;
}
}  // namespace

Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, float duration,
            const Vector3& strength, int vibrato, float randomness, bool fadeOut, bool planar, Object* target) {
  ShakeSettings s;
  s.strength = strength;
  s.vibrato = CheckedVibrato(vibrato);
  s.randomness = std::clamp(randomness, 0.0f, 180.0f);
  // At least two jolts: 10 a second for 0.5 s gives 5, but for 0.1 s gives 1, raised to 2.
  s.segments = std::max(2, static_cast<int>(std::lround(s.vibrato * std::max(0.0f, duration))));
  s.fadeOut = fadeOut;
  s.planar = planar;
  return MakeJolts(TweenKind::Shake, std::move(getter), std::move(setter), duration, target, s);
}

Tween Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& punch,
            float duration, int vibrato, float elasticity, Object* target) {
  ShakeSettings s;
  s.strength = punch;
  s.vibrato = CheckedVibrato(vibrato);
  s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return MakeJolts(TweenKind::Punch, std::move(getter), std::move(setter), duration, target, s);
}

busway::Sequence Sequence() { return System().CreateSequence(); }

Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  Tween call = System().Create(TweenKind::Call, seconds, nullptr);
  // A Call tween renders nothing, so the wait is its duration and the callback its completion.
  call.OnComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
  return call;
}

int Kill(const Object* target, bool complete) { return System().KillTarget(target, complete); }
int KillAll() { return System().KillAll(); }
void SetSeed(uint64_t seed) { System().SetSeed(seed); }

}  // namespace busway::Tweens
