#pragma once
// AxisTween: what the two looping interface tweens (the shine and the pulse)
// share: a start and an end on x and/or y, a duration, a loop flag, and the
// one tween they own, killed when they are disabled so enabling again never
// adds a second endless loop.

#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace busway {

class AxisTween : public Component {
 public:
  bool isX = false, isY = false;
  bool isLoop = true;
  float startX = 0.0f, endX = 0.0f, startY = 0.0f, endY = 0.0f;
  float duration = 2.0f;

  void OnDisable() override { tween_.Kill(); }

 protected:
  Tween tween_;
};

}  // namespace busway
