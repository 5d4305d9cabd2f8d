#include "engine/physics/ground_plane.h"

namespace busway {

float GroundPlane::YawOf(const Quaternion& q) {
  Vector3 f = q * Vector3::forward();
  if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  // Pitched straight up or down: the right axis still lies in the plane.
  Vector3 r = q * Vector3::right();
  return std::atan2(-r.z, r.x) * Mathf::Rad2Deg;
}

}  // namespace busway
