/*
 * Turns a local centre and radius into a circle on the x-z plane for the physics, and into a
 * world-space box through bounds(). The setters store finite values and then call Refresh; a
 * refused value leaves the old one in place. The radius counts without its sign.
 */
#include "engine/physics/sphere_collider.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/shape_buffer.h"

namespace busway {

void SphereCollider::set_center(const Vector3& center) {
  if (!center.isFinite()) return void(RefuseShape("the sphere centre is not finite"));
  center_ = center;
  Refresh();
}

void SphereCollider::set_radius(float radius) {
  if (!std::isfinite(radius)) return void(RefuseShape("the sphere radius is not finite"));
  radius_ = radius;
  Refresh();
}

float SphereCollider::WorldRadius() const {
  Transform* t = transform();
  Vector3 s = t ? t->lossyScale() : Vector3::one();
  return std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  Transform* t = transform();
  float r = WorldRadius();
  return Bounds(t ? t->TransformPoint(center_) : center_, Vector3{r, r, r} * 2.0f);
}

bool SphereCollider::MakeShape(const Placement& placement, ShapeBuffer& out) const {
  float r = std::fabs(radius_) * std::max({placement.scale.x, placement.scale.y, placement.scale.z});
  if (!std::isfinite(r)) return RefuseShape("the sphere radius is not finite");
  // Anything under Box2D's length tolerance is treated as zero, so a tiny positive radius is
  // refused too.
  if (r < b2_linearSlop) return RefuseShape("the sphere radius is zero");
  b2Rot rot(placement.angle);
  // The centre is scaled before it is turned: (1, 0, 2) at scale 2 is rotated as the plane offset
  // (2, 4), its y dropped.
  out.circle.m_p = b2Vec2(placement.x, placement.y) +
                   b2Mul(rot, b2Vec2(center_.x * placement.scale.x, center_.z * placement.scale.z));
  out.circle.m_radius = r;
  out.shape = &out.circle;
  return true;
}

}  // namespace busway
