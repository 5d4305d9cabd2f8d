#pragma once
// An opaque flat shape hides from the eye whatever lies wholly beyond it: a
// floor laid over the land's tiles hides the tiles, seen from above. The
// renderer skips what an occluder hides before drawing it, since under a
// software renderer a hidden pixel costs nearly what a drawn one does: it is
// still laid out, interpolated and depth-tested.
//
// The hidden room is the part of space beyond the shape's plane and inside
// the planes through the eye and each of its edges. Only the part of the
// shape in front of the near clip plane counts: the rest is never drawn, so
// it hides nothing.

#include <array>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/bounds.h"
#include "engine/core/math.h"

namespace busway {

class PlaneOccluder {
 public:
  // `corners` go round the shape (a convex quad, in world space); `nearPlane`
  // is the view's near clip plane (normal, offset), inside where n.p + d >= 0.
  // Nothing when the eye lies in the shape's plane or the whole shape is
  // clipped away.
  static std::optional<PlaneOccluder> Make(const std::array<Vector3, 4>& corners, const Vector3& eye,
                                           const glm::vec4& nearPlane);
  // True only when the whole box lies in the hidden room; a box touching the
  // shape's plane is never hidden.
  bool Hides(const Bounds& box) const;
  // The part of the screen the shape covers on this side of `within` (a
  // plane, inside where n.p + d >= 0), as a convex polygon in viewport
  // coordinates (0 to 1 from the bottom left); empty when nothing is left.
  std::vector<glm::vec2> Outline(const glm::mat4& viewProjection, const glm::vec4& within) const;

 private:
  std::vector<glm::vec4> planes_;  // the shape's plane first, then one per edge
  std::vector<glm::vec3> shape_;   // the part of the shape past the near plane
};

// Whether every point lies inside a convex polygon (either winding), with a
// margin of `inset` kept clear of its edges.
bool InsideConvex(const std::vector<glm::vec2>& polygon, const glm::vec2& point, float inset);

}  // namespace busway
