#pragma once
// SphereCollider: a sphere of `radius` around `center` (local frame, radius
// scaled by the largest axis of the transform's scale). On the plane it is a
// circle; CircleCollider is the same thing under its plane name.

#include "engine/physics/collider.h"

namespace busway {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  const Vector3& center() const { return center_; }
  void set_center(const Vector3& center);
  float radius() const { return radius_; }
  void set_radius(float radius);

  Bounds bounds() const override;

 protected:
  bool MakeShape(const Placement& placement, ShapeBuffer& out) const override;

 private:
  float WorldRadius() const;
  Vector3 center_{};
  float radius_ = 0.5f;
};

using CircleCollider = SphereCollider;

}  // namespace busway
