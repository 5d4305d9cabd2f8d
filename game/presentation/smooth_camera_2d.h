#pragma once
// SmoothCamera2D: a camera that keeps its target at a point of the screen,
// catching up with a critically damped spring rather than jumping.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace busway {

class SmoothCamera2D : public Component {
 public:
  static inline Ref<SmoothCamera2D> instance;
  float dampTime = 0.15f;
  Vector3 velocity = Vector3::zero();
  Ref<Transform> target;
  float x = 0.0f, y = 0.0f, z = 0.5f;

  void Start() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override { remap(target); }
};

}  // namespace busway
