/*
 * Keeps a clip's keys in time order with one rotation arc per neighbouring pair, and reads poses
 * between them. AddKey sorts and rebuilds the arcs; Sample finds the pair around a time and blends
 * it, remembering that pair in segment_ for the next call.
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
  // A new key shifts the indices after it and changes the arcs on both its sides, so all are
  // rebuilt: n - 1 arcs for n keys.
  arcs_.clear();
  segment_ = 0;
  for (size_t i = 1; i < keys_.size(); ++i) {
    arcs_.push_back(QuaternionArc::Between(keys_[i - 1].rotation, keys_[i].rotation));
  }
}

AnimatedPose AnimationClip::Sample(float time) const {
  if (keys_.empty()) return {Vector3::zero(), Quaternion::identity(), Vector3::one()};
  // Clip time mostly moves on within the pair of keys it was in last time.
  size_t i = segment_;
  if (!(i + 1 < keys_.size() && keys_[i].time <= time && time < keys_[i + 1].time)) {
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return {next->position, next->rotation, next->scale};
    if (next == keys_.end()) return {keys_.back().position, keys_.back().rotation, keys_.back().scale};
    // With keys at 0, 1 and 3, time 2 finds the key at 3, so i = 1 and t = (2 - 1) / (3 - 1) =
    // 0.5.
    i = static_cast<size_t>(next - keys_.begin()) - 1;
    segment_ = i;
  }
  const Keyframe &prev = keys_[i], &next = keys_[i + 1];
  float t = (time - prev.time) / (next.time - prev.time);
  // What the clip does not drive is left to the game, so it is not worked out.
  return {animatesPosition ? Vector3::Lerp(prev.position, next.position, t) : prev.position,
          animatesRotation ? arcs_[i].At(Mathf::Clamp01(t)) : prev.rotation,
          animatesScale ? Vector3::Lerp(prev.scale, next.scale, t) : prev.scale};
}

}  // namespace busway
