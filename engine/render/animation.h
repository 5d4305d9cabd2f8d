#pragma once
// Animation: named clips that move its own transform, or a child's (see
// AnimationClip::target). Playing clips advance
// every frame on scaled time (they stand still at time scale 0), in the
// systems' step after the routines; a disabled or inactive Animation holds its
// place and goes on when enabled again.
//
// A clip that moves only what is drawn (renderers, nothing else: no collider,
// no camera, no game code of its own) matters to nobody while no camera is
// live, as in a headless drive: its time runs on, but its pose waits. It is
// put in place, exactly as if it had been every frame, when a camera goes
// live, and when the clip stops, ends, changes or is disabled.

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

  // Advances the playing clip; called by the render system, which says
  // whether any camera is live to see the pose.
  void Advance(float dt, bool watched = true);
  // Puts a pose that waited (see above) in place now.
  void Settle();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int Find(std::string_view name) const;
  Transform* Target(const AnimationClip& clip) const;
  Transform* PlayingTarget();
  bool TargetMayHaveChanged() const;
  // The playing clip's time folded by its wrap mode.
  float ClipTime() const;
  void Apply(float clipTime);
  void Apply(float clipTime, Transform* target);
  bool MovesOnlyDrawnThings(Transform* target);
  void Survey(const GameObject& o, bool& drawn, bool& onlyDrawn) const;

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
  bool posePending_ = false;
  // What the objects and components were like when the pose began to wait.
  struct Stamp {
    uint64_t hierarchy = 0, components = 0, renames = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp WorldStamp();
  Stamp waitingSince_;
  // Whether the target's subtree holds renderers and nothing else that could
  // care where it is; worked out again once objects or components changed.
  struct DrawnOnly {
    const Transform* target = nullptr;
    uint64_t hierarchySerial = 0;
    uint64_t componentSerial = 0;
    bool value = false;
  };
  DrawnOnly drawnOnly_;
};

}  // namespace busway
