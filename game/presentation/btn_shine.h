#pragma once
// btnShine: the bright strip that sweeps across a button, over and over, on
// real time.

#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace busway {

class btnShine : public Component {
 public:
  bool isX = false, isY = false;
  bool isLoop = true;
  float startX = 0.0f, endX = 0.0f, startY = 0.0f, endY = 0.0f;
  float duration = 2.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween tween_;
};

}  // namespace busway
