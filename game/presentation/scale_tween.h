#pragma once
// ScaleTween: the pulse of an interface element (a button calling to be
// pressed), on real time, forever unless told otherwise.

#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace busway {

class ScaleTween : public Component {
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
