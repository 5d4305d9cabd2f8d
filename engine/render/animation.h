#pragma once
// Animation: named clips that move its own transform, or a child's (see
// AnimationClip::target). Playing clips advance
// every frame on scaled time (they stand still at time scale 0), in the
// systems' step after the routines; a disabled or inactive Animation holds its
// place and goes on when enabled again.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation_clip.h"

namespace busway {

class Animation : public Component {
 public:
  Animation() = default;
  Animation(const Animation& other);

  // A clip with the name of an existing one replaces it. The first clip added
  // becomes the default clip unless one is named.
  void AddClip(AnimationClip clip);
  const AnimationClip* GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }
  const std::string& clip() const { return defaultClip_; }
  void set_clip(std::string name) { defaultClip_ = std::move(name); }

  // Starts the clip from its beginning, applying its first pose at once. An
  // unknown name (or no clip at all) is logged and changes nothing.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds since the clip started, before its wrap mode folds them.
  float time() const { return time_; }

  // Plays the default clip whenever the component is enabled.
  bool playAutomatically = false;
  // Multiplies the scaled time step; 0 holds the clip in place.
  float speed = 1.0f;

  // Advances the playing clip; called by the render system.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int Find(std::string_view name) const;
  Transform* Target(const AnimationClip& clip) const;
  Transform* PlayingTarget();
  void Apply(float clipTime);

  std::vector<AnimationClip> clips_;
  std::string defaultClip_;
  int playing_ = -1;  // index into clips_, -1 when stopped
  float time_ = 0.0f;
  // The playing clip's object, found by name once and looked for again only
  // after an object anywhere changed parents or names.
  struct FoundTarget {
    int clip = -1;
    Ref<Transform> transform;
    uint64_t hierarchySerial = 0;
    uint64_t renameSerial = 0;
  };
  FoundTarget found_;
};

}  // namespace busway
