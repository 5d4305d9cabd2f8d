#include "game/presentation/tween_manager_3d.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace busway {

void TweenManager3D::OnEnable() {
  rect = transform();
  if (isPosition) {
    Vector3 now = rect->localPosition();
    // Without isZ the object still lands on endZ at once and stays there.
    rect->set_localPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : endZ});
    now = rect->localPosition();
    move_ = Tweens::LocalMove(rect.get(), {isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z}, duration)
                .SetEase(ease);
  }
  if (isScale) {
    rect->set_localScale(Vector3::one() * startScale);
    scale_ = Tweens::Scale(rect.get(), 1.0f, duration);
  }
}

void TweenManager3D::OnDisable() {
  move_.Kill();
  scale_.Kill();
}

}  // namespace busway
