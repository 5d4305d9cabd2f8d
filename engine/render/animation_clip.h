#pragma once
// AnimationClip: keyframes of a transform's local pose over time. Between two
// keys the pose is interpolated (positions and scales linearly, rotations by
// slerp); before the first key and after the last the nearest key holds.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace busway {

struct Keyframe {
  float time = 0.0f;  // seconds from the start of the clip
  Vector3 position{};
  Quaternion rotation{};
  Vector3 scale{1, 1, 1};
};

// What happens when a clip reaches its end.
enum class WrapMode {
  Once,          // stop playing; the pose of the last key stays
  Loop,          // start again from the first key
  PingPong,      // play backwards to the start, then forwards again
  ClampForever,  // hold the last key and keep playing
};

struct AnimatedPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once)
      : name_(std::move(name)), wrapMode_(wrapMode) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(WrapMode mode) { wrapMode_ = mode; }

  // Keys are kept sorted by time; a key at a time already taken replaces it.
  // Negative or non-finite times are refused with a log line.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Which parts of the pose the clip drives; the others are left to the game.
  bool animatesPosition = true;
  bool animatesRotation = true;
  bool animatesScale = true;
  // The object the clip moves: a child of the Animation's object by name, or a
  // path of names separated by '/' (as Transform::Find takes them); empty for
  // the Animation's own object. A sign that turns on its post moves its
  // board, while the post, and its collider, stand still.
  std::string target;

  // The pose at `time` seconds of clip time (wrap mode not applied). Needs at
  // least one key.
  AnimatedPose Sample(float time) const;

 private:
  std::string name_;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<Keyframe> keys_;
  // arcs_[i] turns keys_[i] into keys_[i + 1]; kept in step by AddKey.
  std::vector<QuaternionArc> arcs_;
  mutable size_t segment_ = 0;  // the pair of keys the last Sample fell between
};

}  // namespace busway
