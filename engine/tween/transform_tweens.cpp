/*
 * Builds tweens that read and write one property of a Transform through a pair of closures. A null
 * transform is caught by Missing, which logs it and makes the caller return an inert handle. Moves
 * and Euler turns then go through Position, Axis or Euler, while the others hand their closures to
 * To, Shake or Punch directly. The closures keep a raw pointer, so the transform is also passed as
 * the target, whose destruction ends the tween before they touch it again.
 */
#include "engine/tween/transform_tweens.h"

#include <string>

#include "engine/core/log.h"

namespace busway::Tweens {
namespace {

// True means the caller must stop; `what` names the public function in the log. It has to be asked
// before a tween is built, because the closures dereference the transform unchecked.
bool Missing(const Transform* t, const char* what) {
  if (t) return false;
  Log::Error(std::string("Tweens::") + what + ": no transform given; nothing tweens");
  return true;
}

Tween Position(Transform* t, const Vector3& end, float duration, bool local) {
  if (local) {
    // Start and writes must use the same space: reading a local position and writing it as a world
    // one would make a parented object jump.
    return To<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& p) { t->set_localPosition(p); },
                       end, duration, t);
  }
  return To<Vector3>([t] { return t->position(); }, [t](const Vector3& p) { t->set_position(p); }, end, duration, t);
}

Tween Axis(Transform* t, int axis, float end, float duration, bool local) {
  auto get = [t, local] { return local ? t->localPosition() : t->position(); };
  // Reads the whole position afresh at each write and replaces one component, so another tween may
  // drive the other axes at the same time. If MoveX writes x = 4 while y has just become 7, the 7
  // is kept. Caching the vector when the tween is made would undo such changes. The captures are
  // small and trivially copyable, the sort TweenSetter can hold inline.
  auto set = [t, local, axis](float v) {
    Vector3 p = local ? t->localPosition() : t->position();
    p[axis] = v;
    local ? t->set_localPosition(p) : t->set_position(p);
  };
  return To<float>([get, axis] { return get()[axis]; }, set, end, duration, t);
}

Tween Euler(Transform* t, const Vector3& end, float duration, bool local) {
  // The tweened value is the triple of angles, made into a quaternion at each write. Each axis
  // therefore moves on its own, and the path can differ from the single arc that Rotate follows.
  Tween tween = local ? To<Vector3>([t] { return t->localEulerAngles(); },
                                    [t](const Vector3& e) { t->set_localRotation(Quaternion::Euler(e)); }, end,
                                    duration, t)
                      : To<Vector3>([t] { return t->eulerAngles(); },
                                    [t](const Vector3& e) { t->set_rotation(Quaternion::Euler(e)); }, end, duration, t);
  // Must be set before the tween starts, since ResolveChange reads it when working out the change.
  // From 350 to 10 degrees the axis then turns +20 and ends at 370, rather than turning back by
  // 340.
  World::Get().System<TweenSystem>().Find(tween)->shortestAngles = true;
  return tween;
}

}  // namespace

Tween Move(Transform* t, const Vector3& end, float duration) {
  return Missing(t, "Move") ? Tween() : Position(t, end, duration, false);
}
// Axis numbers 0, 1 and 2 index x, y and z of Vector3.
Tween MoveX(Transform* t, float end, float duration) { return Missing(t, "MoveX") ? Tween() : Axis(t, 0, end, duration, false); }
Tween MoveY(Transform* t, float end, float duration) { return Missing(t, "MoveY") ? Tween() : Axis(t, 1, end, duration, false); }
Tween MoveZ(Transform* t, float end, float duration) { return Missing(t, "MoveZ") ? Tween() : Axis(t, 2, end, duration, false); }
Tween LocalMove(Transform* t, const Vector3& end, float duration) {
  return Missing(t, "LocalMove") ? Tween() : Position(t, end, duration, true);
}
Tween LocalMoveX(Transform* t, float end, float duration) {
  return Missing(t, "LocalMoveX") ? Tween() : Axis(t, 0, end, duration, true);
}
Tween LocalMoveY(Transform* t, float end, float duration) {
  return Missing(t, "LocalMoveY") ? Tween() : Axis(t, 1, end, duration, true);
}
Tween LocalMoveZ(Transform* t, float end, float duration) {
  return Missing(t, "LocalMoveZ") ? Tween() : Axis(t, 2, end, duration, true);
}

// The end is brought to unit length first, since a quaternion of another length is not a pure
// rotation and would upset the interpolation.
Tween Rotate(Transform* t, const Quaternion& end, float duration) {
  if (Missing(t, "Rotate")) return Tween();
  return To<Quaternion>([t] { return t->rotation(); }, [t](const Quaternion& q) { t->set_rotation(q); },
                        end.normalized(), duration, t);
}
Tween LocalRotate(Transform* t, const Quaternion& end, float duration) {
  if (Missing(t, "LocalRotate")) return Tween();
  return To<Quaternion>([t] { return t->localRotation(); }, [t](const Quaternion& q) { t->set_localRotation(q); },
                        end.normalized(), duration, t);
}
Tween RotateEuler(Transform* t, const Vector3& endEuler, float duration) {
  return Missing(t, "RotateEuler") ? Tween() : Euler(t, endEuler, duration, false);
}
Tween LocalRotateEuler(Transform* t, const Vector3& endEuler, float duration) {
  return Missing(t, "LocalRotateEuler") ? Tween() : Euler(t, endEuler, duration, true);
}

Tween Scale(Transform* t, const Vector3& end, float duration) {
  if (Missing(t, "Scale")) return Tween();
  return To<Vector3>([t] { return t->localScale(); }, [t](const Vector3& s) { t->set_localScale(s); }, end, duration,
                     t);
}
// Needs no null check of its own: the vector overload makes it and logs.
Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

// Works in local space, so a moving parent carries the shaking object along. The jolts are offsets
// from the position taken at the start, so other writes to the local position during the shake are
// overwritten.
Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  if (Missing(t, "ShakePosition")) return Tween();
  return Shake([t] { return t->localPosition(); }, [t](const Vector3& p) { t->set_localPosition(p); }, duration,
               strength, vibrato, randomness, fadeOut, false, t);
}
Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  if (Missing(t, "ShakeRotation")) return Tween();
  // Strength here is in degrees, added to the Euler angles the object had at the start.
  return Shake([t] { return t->localEulerAngles(); },
               [t](const Vector3& e) { t->set_localRotation(Quaternion::Euler(e)); }, duration, strength, vibrato,
               randomness, fadeOut, false, t);
}
Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
  if (Missing(t, "ShakeScale")) return Tween();
  return Shake([t] { return t->localScale(); }, [t](const Vector3& s) { t->set_localScale(s); }, duration, strength,
               vibrato, randomness, fadeOut, false, t);
}
Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  if (Missing(t, "PunchPosition")) return Tween();
  return Punch([t] { return t->localPosition(); }, [t](const Vector3& p) { t->set_localPosition(p); }, punch,
               duration, vibrato, elasticity, t);
}
Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  if (Missing(t, "PunchRotation")) return Tween();
  return Punch([t] { return t->localEulerAngles(); },
               [t](const Vector3& e) { t->set_localRotation(Quaternion::Euler(e)); }, punch, duration, vibrato,
               elasticity, t);
}
Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  if (Missing(t, "PunchScale")) return Tween();
  return Punch([t] { return t->localScale(); }, [t](const Vector3& s) { t->set_localScale(s); }, punch, duration,
               vibrato, elasticity, t);
}

}  // namespace busway::Tweens
