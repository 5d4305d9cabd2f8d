#pragma once
// TweenManager3D: a scene object's slide (in local space) and grow-in each
// time it is enabled, once, on game time: it waits while the game is paused.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace busway {

class TweenManager3D : public Component {
 public:
  bool isScale = false;
  float startScale = 2.0f;
  bool isPosition = true;
  bool isX = false;
  float startX = 0.0f, endX = 0.0f;
  bool isY = true;
  float startY = 0.0f, endY = 0.0f;
  bool isZ = true;
  float startZ = 0.0f, endZ = 0.0f;
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  Ref<Transform> rect;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween move_, scale_;
};

}  // namespace busway
