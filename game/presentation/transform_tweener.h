#pragma once
// TransformTweener: one scale, move or turn of its object from startVector to
// endVector each time it is enabled, on real time, once or forever.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tweens.h"

namespace busway {

enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

class TransformTweener : public Component {
 public:
  TweenType tweenType = TweenType::Scale;
  bool isLoop = false;
  bool isSound = false;
  float delay = 0.0f;
  float duration = 0.0f;
  Vector3 startVector;
  Vector3 endVector;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween tween_;
};

}  // namespace busway
