#pragma once
// What a camera can see, as the six planes of its view-projection matrix, so
// the renderer skips what lies wholly behind, beside or beyond the view. A
// software renderer pays for every draw call, seen or not.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/bounds.h"

namespace busway {

class ViewFrustum {
 public:
  // `viewProjection` maps world points to OpenGL clip space (-w..w on each axis).
  explicit ViewFrustum(const glm::mat4& viewProjection);
  // False only when the box lies wholly outside one of the planes: a box near a
  // corner of the view may be kept though unseen, never dropped though seen.
  bool Overlaps(const Bounds& box) const;
  // The near clip plane (normal, offset), inside where n.p + d >= 0.
  const glm::vec4& nearPlane() const { return planes_[4]; }

 private:
  std::array<glm::vec4, 6> planes_;  // (normal, offset), inside where n.p + d >= 0
};

}  // namespace busway
