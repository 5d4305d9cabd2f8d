#pragma once
// ScaleTween: the pulse of an interface element (a button calling to be
// pressed), on real time, forever unless told otherwise.

#include "game/presentation/axis_tween.h"

namespace busway {

class ScaleTween : public AxisTween {
 public:
  void OnEnable() override;
};

}  // namespace busway
