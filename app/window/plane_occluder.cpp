/*
 * Turns a quad and an eye point into a set of half-spaces and tests boxes against them. Make clips
 * the quad to the near plane, then stores the shape's own plane followed by one through the eye
 * for each remaining edge, signed so that the hidden room is the positive side. Hides reads those
 * planes, while Outline clips the stored shape again and projects it to a polygon of the kind
 * InsideConvex accepts.
 */
#include "app/window/plane_occluder.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace busway {
namespace {

glm::vec3 G(const Vector3& v) { return {v.x, v.y, v.z}; }

float Side(const glm::vec4& plane, const glm::vec3& p) { return glm::dot(glm::vec3(plane), p) + plane.w; }

// The lowest value of the plane's function over the box: its corner farthest
// against the normal.
float Nearest(const glm::vec4& plane, const Bounds& box) {
  float reach = std::fabs(plane.x) * box.extents.x + std::fabs(plane.y) * box.extents.y +
                std::fabs(plane.z) * box.extents.z;
  return Side(plane, G(box.center)) - reach;
}

// The polygon's part inside the plane (one step of Sutherland-Hodgman).
std::vector<glm::vec3> ClipTo(const std::vector<glm::vec3>& polygon, const glm::vec4& plane) {
  std::vector<glm::vec3> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec3& a = polygon[i];
    const glm::vec3& b = polygon[(i + 1) % polygon.size()];
    float sa = Side(plane, a), sb = Side(plane, b);
    if (sa >= 0.0f) out.push_back(a);
    // The signs differ here, so the divisor is never zero: sa = 3 and sb = -1 cut 3/4 of the way
    // from a to b. With a exactly on the plane and b outside, a is pushed twice, leaving an edge
    // of no length.
    if ((sa >= 0.0f) != (sb >= 0.0f)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  return out;
}

}  // namespace

std::optional<PlaneOccluder> PlaneOccluder::Make(const std::array<Vector3, 4>& corners, const Vector3& eye,
                                                 const glm::vec4& nearPlane) {
  std::vector<glm::vec3> shape = ClipTo({G(corners[0]), G(corners[1]), G(corners[2]), G(corners[3])}, nearPlane);
  if (shape.size() < 3) return std::nullopt;
  const glm::vec3 e = G(eye);
  glm::vec3 normal = glm::cross(G(corners[1]) - G(corners[0]), G(corners[2]) - G(corners[0]));
  float length = glm::length(normal);
  // Negated so that a NaN length is refused too, along with first corners that fall on one line.
  if (!(length > 1e-12f)) return std::nullopt;
  normal /= length;
  glm::vec4 plane(normal, -glm::dot(normal, G(corners[0])));
  float eyeSide = Side(plane, e);
  if (std::fabs(eyeSide) < 1e-4f) return std::nullopt;  // seen edge on: it hides nothing
  if (eyeSide > 0.0f) plane = -plane;                   // beyond it, from the eye, is positive
  PlaneOccluder occluder;
  occluder.planes_.push_back(plane);
  occluder.shape_ = shape;
  glm::vec3 middle(0.0f);
  // The average of a convex polygon's corners lies within it, so it settles each edge plane's sign
  // whichever way the corners wind.
  for (const glm::vec3& p : shape) middle += p;
  middle /= static_cast<float>(shape.size());
  for (size_t i = 0; i < shape.size(); ++i) {
    glm::vec3 n = glm::cross(shape[i] - e, shape[(i + 1) % shape.size()] - e);
    float l = glm::length(n);
    if (!(l > 1e-12f)) continue;  // a clipped edge of no length
    n /= l;
    glm::vec4 edge(n, -glm::dot(n, e));
    if (Side(edge, middle) < 0.0f) edge = -edge;
    occluder.planes_.push_back(edge);
  }
  return occluder;
}

std::vector<glm::vec2> PlaneOccluder::Outline(const glm::mat4& viewProjection, const glm::vec4& within) const {
  std::vector<glm::vec2> out;
  for (const glm::vec3& p : ClipTo(shape_, within)) {
    glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    if (!(clip.w > 0.0f)) return {};  // only what lies past the near plane is kept, so never
    out.push_back({(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f});
  }
  if (out.size() < 3) out.clear();
  return out;
}

bool InsideConvex(const std::vector<glm::vec2>& polygon, const glm::vec2& point, float inset) {
  if (polygon.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    glm::vec2 a = polygon[i], edge = polygon[(i + 1) % polygon.size()] - a;
    float length = glm::length(edge);
    if (!(length > 1e-9f)) continue;
    float cross = (edge.x * (point.y - a.y) - edge.y * (point.x - a.x)) / length;  // signed distance
    // The point must clear every edge on the same side by more than inset: at 0.05 from an edge,
    // an inset of 0.1 gives 0 and fails.
    int side = cross > inset ? 1 : cross < -inset ? -1 : 0;
    if (side == 0 || (sign != 0 && side != sign)) return false;
    sign = side;
  }
  return sign != 0;
}

bool PlaneOccluder::Hides(const Bounds& box) const {
  // For a floor at height 0 seen from above, a box centred at -2 with extent 1 scores 2 - 1 = 1
  // and passes.
  if (!(Nearest(planes_[0], box) > 0.0f)) return false;
  for (size_t i = 1; i < planes_.size(); ++i) {
    if (Nearest(planes_[i], box) < 0.0f) return false;
  }
  return true;
}

}  // namespace busway
