#pragma once
// Mapping between the world and the plane of the physics: plane (x, y) is
// world (x, z). World yaw turns +z toward +x (clockwise seen from above, y up),
// plane angles turn counter-clockwise, so a plane angle is minus the yaw.

#include <box2d/b2_math.h>

#include "engine/core/math.h"

namespace busway {

struct GroundPlane {
  static b2Vec2 ToPlane(const Vector3& v) { return {v.x, v.z}; }
  static Vector3 ToWorld(const b2Vec2& p, float y = 0.0f) { return {p.x, y, p.y}; }
  static float AngleFromYaw(float yawDegrees) { return -yawDegrees * Mathf::Deg2Rad; }
  static float YawFromAngle(float angle) { return -angle * Mathf::Rad2Deg; }
  // Plane angular velocity (rad/s) from degrees per second about y, and back.
  static float SpinFromYawRate(float degreesPerSecond) { return -degreesPerSecond * Mathf::Deg2Rad; }
  static float YawRateFromSpin(float spin) { return -spin * Mathf::Rad2Deg; }
  // Yaw of a rotation in degrees: the heading of its forward axis, or of its
  // right axis when forward points straight up or down.
  static float YawOf(const Quaternion& q);
};

}  // namespace busway
