#pragma once
// BoxCollider: a box of `size` around `center`, both in the object's local
// frame (scaled by the transform). Its x-z footprint is the plane shape.

#include "engine/physics/collider.h"

namespace busway {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& center() const { return center_; }
  void set_center(const Vector3& center);
  const Vector3& size() const { return size_; }
  void set_size(const Vector3& size);

  Bounds bounds() const override;

 protected:
  bool MakeShape(const Placement& placement, ShapeBuffer& out) const override;

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
};

}  // namespace busway
