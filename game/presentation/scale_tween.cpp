/*
 * On enabling, jumps to the start scale and tweens to the end scale on real time.
 */
#include "game/presentation/scale_tween.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace busway {

// Flat in z, as an interface element is.
void ScaleTween::OnEnable() {
  Transform* t = transform();
  // An axis left switched off takes its present scale at both ends, so it holds still.
  Vector3 now = t->localScale();
  t->set_localScale({isX ? startX : now.x, isY ? startY : now.y, 0.0f});
  tween_ = Tweens::Scale(t, Vector3{isX ? endX : now.x, isY ? endY : now.y, 0.0f}, duration)
               .SetLoops(isLoop ? -1 : 1)
               .SetUpdate(true);
}

}  // namespace busway
