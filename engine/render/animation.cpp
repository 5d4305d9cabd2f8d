/*
 * Holds a list of named clips, plays at most one at a time and writes its sampled pose into a
 * transform. Play picks the clip, poses its start and joins the render system's list; Advance then
 * moves the clock and hands Apply a time folded by the wrap mode. Apply and PlayingTarget index
 * clips_ with playing_ unchecked, so they may run only while a clip is playing.
 */
#include "engine/render/animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace busway {

// Playback state and the found target are left out, so a copy starts out stopped.
Animation::Animation(const Animation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      speed(other.speed),
      clips_(other.clips_),
      defaultClip_(other.defaultClip_) {}

void Animation::AddClip(AnimationClip clip) {
  if (defaultClip_.empty()) defaultClip_ = clip.name();
  int at = Find(clip.name());
  // Overwriting in place keeps the indexes steady, so playing_ stays valid when a clip is
  // replaced.
  if (at >= 0) {
    clips_[at] = std::move(clip);
  } else {
    clips_.push_back(std::move(clip));
  }
}

int Animation::Find(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name() == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into clips_: a later AddClip may reallocate the vector and leave it dangling.
const AnimationClip* Animation::GetClip(std::string_view name) const {
  int at = Find(name);
  return at >= 0 ? &clips_[at] : nullptr;
}

bool Animation::Play() { return Play(defaultClip_); }

bool Animation::Play(std::string_view name) {
  int at = Find(name);
  if (at < 0) {
    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Log::Warning("Animation on \"" + owner + "\" has no clip named \"" + std::string(name) + "\"; nothing plays");
    return false;
  }
  // Only a warning: the clip still plays and its clock runs, while Apply returns early for want of
  // a target.
  if (transform() && !Target(clips_[at])) {
    Log::Warning("Animation on \"" + gameObject()->name() + "\": clip \"" + std::string(name) + "\" moves \"" +
                 clips_[at].target + "\", which is not below it; nothing moves while it plays");
  }
  playing_ = at;
  time_ = 0.0f;
  Apply(0.0f);
  if (RenderSystem::Live(*this)) RenderSystem::Track(RenderSystem::Get().animationList(), this);
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0.0f;
  if (gameObject()) RenderSystem::Untrack(RenderSystem::Get().animationList(), this);
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[playing_].name() == name;
}

void Animation::Advance(float dt) {
  if (playing_ < 0 || !std::isfinite(dt)) return;
  const AnimationClip& c = clips_[playing_];
  time_ += dt * speed;
  float length = c.length();
  switch (c.wrapMode()) {
    case WrapMode::Once:
      if (time_ >= length) {
        // Pose first, then clear playing_, because Apply reads the clip through that index.
        Apply(length);
        // Leaves the system's list after its walk; see RenderSystem::Tweens.
        playing_ = -1;
        return;
      }
      Apply(time_);
      break;
    case WrapMode::Loop:
      // time_ itself is never folded. With length 2 and time_ 2.5, Loop poses at 0.5 and PingPong
      // at 1.5. A clip of length 0 has no span to fold by and stays at 0.
      Apply(length > 0.0f ? Mathf::Repeat(time_, length) : 0.0f);
      break;
    case WrapMode::PingPong:
      Apply(length > 0.0f ? Mathf::PingPong(time_, length) : 0.0f);
      break;
    case WrapMode::ClampForever:
      Apply(std::min(time_, length));
      break;
  }
}

Transform* Animation::Target(const AnimationClip& clip) const {
  Transform* own = transform();
  return own && !clip.target.empty() ? own->Find(clip.target) : own;
}

Transform* Animation::PlayingTarget() {
  const AnimationClip& c = clips_[playing_];
  if (c.target.empty()) return transform();
  const World& world = World::Get();
  Transform* kept = found_.transform.get();
  // The kept target holds only for the same clip and while both serials stand still. A failed
  // lookup leaves nothing to keep, so the search is repeated on the next call.
  if (kept && found_.clip == playing_ && found_.hierarchySerial == world.hierarchySerial() &&
      found_.renameSerial == Object::renameSerial()) {
    return kept;
  }
  Transform* t = Target(c);
  found_ = {playing_, Ref<Transform>(t), world.hierarchySerial(), Object::renameSerial()};
  return t;
}

void Animation::Apply(float clipTime) {
  const AnimationClip& c = clips_[playing_];
  Transform* t = PlayingTarget();
  // Without this check a clip with no keys would write Sample's default pose over the object's
  // own.
  if (!t || c.keys().empty()) return;
  AnimatedPose pose = c.Sample(clipTime);
  if (c.animatesPosition) t->set_localPosition(pose.position);
  if (c.animatesRotation) t->set_localRotation(pose.rotation);
  if (c.animatesScale) t->set_localScale(pose.scale);
}

void Animation::OnEnable() {
  // A clip cut short by disabling still has playing_ set, so it goes on from time_ instead of
  // restarting.
  if (playAutomatically && !isPlaying() && !defaultClip_.empty()) Play();
  if (isPlaying()) RenderSystem::Track(RenderSystem::Get().animationList(), this);
}

void Animation::OnDisable() { RenderSystem::Untrack(RenderSystem::Get().animationList(), this); }

void Animation::OnDestroy() { RenderSystem::Untrack(RenderSystem::Get().animationList(), this); }

}  // namespace busway
