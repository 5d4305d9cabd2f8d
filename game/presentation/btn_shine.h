#pragma once
// btnShine: the bright strip that sweeps across a button, over and over, on
// real time.

#include "game/presentation/axis_tween.h"

namespace busway {

class btnShine : public AxisTween {
 public:
  void OnEnable() override;
};

}  // namespace busway
