/*
 * Each enabling puts the transform at its start value and hands one tween to tween_, which
 * disabling kills.
 */
#include "game/presentation/transform_tweener.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace busway {

void TransformTweener::OnEnable() {
  Transform* t = transform();
  // Goes by the transform, not by tween_, so it must run before the new tween starts or it would
  // end that one too.
  Tweens::Kill(t);
  switch (tweenType) {
    case TweenType::Scale:
      t->set_localScale(startVector);
      tween_ = Tweens::Scale(t, endVector, duration);
      break;
    case TweenType::Position:
      t->set_localPosition(startVector);
      tween_ = Tweens::LocalMove(t, endVector, duration).SetEase(ease);
      break;
    case TweenType::Rotation:
      t->set_localEulerAngles(startVector);
      tween_ = Tweens::LocalRotateEuler(t, endVector, duration).SetEase(ease);
      break;
  }
  // A loop count of -1 repeats without end.
  tween_.SetUpdate(true).SetLoops(isLoop ? -1 : 1, loopType).SetDelay(delay).OnComplete([] {});
}

void TransformTweener::OnDisable() { tween_.Kill(); }

}  // namespace busway
