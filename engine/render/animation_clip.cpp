/*
 * Keeps keyframes in order of time, no two at the same time, and samples poses between them.
 * AddKey rebuilds the rotation arcs after each accepted key; Sample relies on that order and on
 * one arc per neighbouring pair.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace busway {

void AnimationClip::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || key.time < 0.0f) {
    Log::Error("Animation clip \"" + name_ + "\": a key needs a finite time of 0 or more; key refused");
    return;
  }
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    keys_.insert(it, key);
  }
  // A new or replaced key changes the arcs on both sides and may shift later indexes, so all are
  // rebuilt.
  arcs_.clear();
  for (size_t i = 1; i < keys_.size(); ++i) {
    arcs_.push_back(QuaternionArc::Between(keys_[i - 1].rotation, keys_[i].rotation));
  }
}

AnimatedPose AnimationClip::Sample(float time) const {
  if (keys_.empty()) return {Vector3::zero(), Quaternion::identity(), Vector3::one()};
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.begin()) return {next->position, next->rotation, next->scale};
  auto prev = next - 1;
  if (next == keys_.end()) return {prev->position, prev->rotation, prev->scale};
  // Distinct key times keep the divisor above zero. Keys at 1 and 3 sampled at 1.5 give t = 0.25.
  float t = (time - prev->time) / (next->time - prev->time);
  const QuaternionArc& arc = arcs_[static_cast<size_t>(prev - keys_.begin())];
  return {Vector3::Lerp(prev->position, next->position, t), arc.At(Mathf::Clamp01(t)),
          Vector3::Lerp(prev->scale, next->scale, t)};
}

}  // namespace busway
