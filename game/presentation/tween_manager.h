#pragma once
// TweenManager: what an interface element does each time it appears: a slide
// of its anchored position, a scale-in (with a shake at the end of each one)
// and fades of itself and the images and texts inside it, all on real time so
// they play while a panel holds the game paused.
//
// Every tween it starts is its own and goes when the element is disabled, so
// opening a panel again starts afresh instead of stacking another loop.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace busway {

class TweenManager : public Component {
 public:
  bool isScale = false;
  bool isScaleLoop = false;
  float startScale = 2.0f;
  float endScale = 1.0f;
  float delayDuration = 0.0f;
  LoopType scaleLoopType = LoopType::Yoyo;
  bool isPosition = true;
  bool isLoopable = false;
  bool playSound = false;
  float positionDelay = 0.0f;
  bool isX = false;
  float startX = 0.0f, endX = 0.0f;
  bool isY = true;
  float startY = 0.0f, endY = 0.0f;
  bool isShake = false;
  float strength = 0.0f;
  float shakeDuration = 0.0f;
  bool isFade = false;
  bool isChild = true;
  bool isLoop = false;
  LoopType fadeLoopType = LoopType::Yoyo;
  float startFadeVal = 1.0f;
  float endFadeVal = 0.0f;
  float duration = 1.0f;
  Ease ease = Ease::Linear;
  Ref<RectTransform> rect;

  void OnEnable() override;
  void OnDisable() override;
  void Shake();

 private:
  void Slide();
  void ScaleIn(float delay);
  void Fades();
  void KillOwn();

  Tween slide_, scale_, shake_;
  std::vector<Tween> fades_;
};

}  // namespace busway
