/*
 * Gives Box2D the ground rectangle of a 3D box. Each setter rejects a non-finite vector, keeping
 * the old value and fixture, and otherwise stores it and calls Refresh, whose Attach asks
 * MakeShape for the polygon.
 */
#include "engine/physics/box_collider.h"

#include <box2d/b2_common.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/shape_buffer.h"

namespace busway {
namespace {
// Thinner than this Box2D cannot keep a box apart from what touches it.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;
}  // namespace

void BoxCollider::set_center(const Vector3& center) {
  if (!center.isFinite()) return void(RefuseShape("the box centre is not finite"));
  center_ = center;
  Refresh();
}

void BoxCollider::set_size(const Vector3& size) {
  if (!size.isFinite()) return void(RefuseShape("the box size is not finite"));
  size_ = size;
  Refresh();
}

Bounds BoxCollider::bounds() const {
  Transform* t = transform();
  if (!t) return Bounds(center_, size_);
  Vector3 half = size_ * 0.5f;
  Bounds b(t->TransformPoint(center_), Vector3::zero());
  // The bits of i pick the signs: i = 5 gives +x, -y, +z. A turned box can have its extreme at any
  // corner, so all eight go in.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
    b.Encapsulate(t->TransformPoint(center_ + corner));
  }
  return b;
}

bool BoxCollider::MakeShape(const Placement& placement, ShapeBuffer& out) const {
  float hx = std::fabs(size_.x) * placement.scale.x * 0.5f;
  float hz = std::fabs(size_.z) * placement.scale.z * 0.5f;
  if (!std::isfinite(hx) || !std::isfinite(hz)) return RefuseShape("the box size is not finite");
  if (hx < kMinHalfExtent || hz < kMinHalfExtent) {
    return RefuseShape("the box has no area on the ground (x or z size is zero)");
  }
  b2Rot rot(placement.angle);
  // The centre is scaled before it is turned: x 1 at scale 2 and a quarter turn lands at (0, 2).
  b2Vec2 offset = b2Mul(rot, b2Vec2(center_.x * placement.scale.x, center_.z * placement.scale.z));
  out.polygon.SetAsBox(hx, hz, b2Vec2(placement.x, placement.y) + offset, placement.angle);
  out.shape = &out.polygon;
  return true;
}

}  // namespace busway
