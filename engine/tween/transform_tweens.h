#pragma once
// Ready-made tweens of a Transform: moves, rotations, scales, shakes and
// punches. Each takes the transform as its target, so Tweens::Kill(transform)
// stops them and they end quietly when its object is destroyed.

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace busway::Tweens {

// World position, whole or one axis (the other axes stay free to change).
Tween Move(Transform* t, const Vector3& end, float duration);
Tween MoveX(Transform* t, float end, float duration);
Tween MoveY(Transform* t, float end, float duration);
Tween MoveZ(Transform* t, float end, float duration);
Tween LocalMove(Transform* t, const Vector3& end, float duration);
Tween LocalMoveX(Transform* t, float end, float duration);
Tween LocalMoveY(Transform* t, float end, float duration);
Tween LocalMoveZ(Transform* t, float end, float duration);

// Rotation along the shortest arc between two rotations.
Tween Rotate(Transform* t, const Quaternion& end, float duration);
Tween LocalRotate(Transform* t, const Quaternion& end, float duration);
// Euler angles (degrees), each axis turning the short way: never more than
// half a turn per axis. With SetRelative the angles are turned as given.
Tween RotateEuler(Transform* t, const Vector3& endEuler, float duration);
Tween LocalRotateEuler(Transform* t, const Vector3& endEuler, float duration);

Tween Scale(Transform* t, const Vector3& end, float duration);
Tween Scale(Transform* t, float end, float duration);

// Local position, Euler angles or scale jolted around where they start.
Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace busway::Tweens
