#include "app/window/view_frustum.h"

#include <cmath>

namespace busway {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
  // A clip point is inside while -w <= x, y, z <= w: each bound is a row of
  // the matrix added to or taken from its last row (glm indexes column first).
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[axis * 2] = w + row(axis);
    planes_[axis * 2 + 1] = w - row(axis);
  }
}

bool ViewFrustum::Overlaps(const Bounds& box) const {
  const Vector3& c = box.center;
  const Vector3& e = box.extents;
  for (const glm::vec4& p : planes_) {
    // The box's corner farthest along the plane's normal decides.
    float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace busway
