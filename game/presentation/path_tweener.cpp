/*
 * Queues a move and a turn for every point when enabled, and kills the sequence when disabled.
 */
#include "game/presentation/path_tweener.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace busway {

void PathTweener::OnEnable() {
  path_ = Tweens::Sequence();
  path_.SetTarget(transform());
  for (size_t i = 0; i < pathTransforms.size(); ++i) {
    Transform* point = pathTransforms[i].get();
    if (!point) continue;  // a point that has gone is passed over
    // With a duration of 1, the point at index 2 carries a delay of 2 on both its tweens; skipped
    // points still count in the index.
    float delay = tweenDuration * static_cast<float>(i);
    path_.Append(Tweens::Move(transform(), point->position(), tweenDuration).SetDelay(delay));
    path_.Append(Tweens::RotateEuler(transform(), point->eulerAngles(), tweenDuration).SetDelay(delay));
  }
}

void PathTweener::OnDisable() { path_.Kill(); }

}  // namespace busway
