/*
 * Plays keyed clips onto a transform, putting off the pose while nobody can see it. Play picks a
 * clip and rewinds, then Advance moves the time on each call and either applies the sampled pose
 * or marks it as pending. Settle applies a pending pose, and has to run before the clip, time or
 * target it belongs to changes. Serial numbers for hierarchy, components and names tell when the
 * cached target and the cached subtree check are out of date.
 */
#include "engine/render/animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace busway {

// Playback state is left at its defaults, so a copy begins stopped even if the source was playing.
Animation::Animation(const Animation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      speed(other.speed),
      clips_(other.clips_),
      defaultClip_(other.defaultClip_) {}

void Animation::AddClip(AnimationClip clip) {
  if (defaultClip_.empty()) defaultClip_ = clip.name();
  int at = Find(clip.name());
  if (at >= 0) {
    // Replacing in place keeps the other indices, and playing_ with them, valid.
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

// The pointer leads into clips_, so adding a clip can invalidate it.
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
  // A missing target is only a warning: the clip still runs and Apply skips the null transform.
  if (transform() && !Target(clips_[at])) {
    Log::Warning("Animation on \"" + gameObject()->name() + "\": clip \"" + std::string(name) + "\" moves \"" +
                 clips_[at].target + "\", which is not below it; nothing moves while it plays");
  }
  Settle();  // the clip that played leaves its object where it had got to
  playing_ = at;
  time_ = 0.0f;
  Apply(0.0f);
  // When not live yet, OnEnable does the tracking later.
  if (RenderSystem::Live(*this)) RenderSystem::Track(RenderSystem::Get().animationList(), this);
  return true;
}

void Animation::Stop() {
  // Needs playing_ and time_ as they were, so it comes before both are reset.
  Settle();
  playing_ = -1;
  time_ = 0.0f;
  if (gameObject()) RenderSystem::Untrack(RenderSystem::Get().animationList(), this);
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[playing_].name() == name;
}

void Animation::Advance(float dt, bool watched) {
  if (playing_ < 0 || !std::isfinite(dt)) return;
  const AnimationClip& c = clips_[playing_];
  // Once clips never take the shortcut below, because their end has to be noticed.
  const bool once = c.wrapMode() == WrapMode::Once;
  // Waiting still, with nothing changed anywhere: only the time runs on.
  if (posePending_ && !watched && !once && waitingSince_ == WorldStamp()) {
    time_ += dt * speed;
    return;
  }
  // The object the waiting pose was for may be another from now on: it gets
  // the pose it had reached first, as it would have had.
  if (posePending_ && TargetMayHaveChanged()) Settle();
  // Time moves on only after the Settle above, which samples at the old time.
  time_ += dt * speed;
  if (once && time_ >= c.length()) {
    posePending_ = false;
    // Ends exactly on the last pose even when the step overshoots: length 2 and time 2.1 sample at
    // 2. Apply reads clips_[playing_], so playing_ is cleared afterwards.
    Apply(c.length());
    // Leaves the system's list after its walk; see RenderSystem::Tweens.
    playing_ = -1;
    return;
  }
  if (!watched) {
    Transform* target = PlayingTarget();
    if (target && MovesOnlyDrawnThings(target)) {
      posePending_ = true;
      // As long as this stamp still matches, later unwatched steps skip the target and subtree
      // checks.
      waitingSince_ = WorldStamp();
      return;
    }
  }
  posePending_ = false;
  Apply(ClipTime());
}

Animation::Stamp Animation::WorldStamp() {
  const World& world = World::Get();
  return {world.hierarchySerial(), world.componentSerial(), Object::renameSerial()};
}

// With length 2 and time 2.5, Loop gives 0.5, PingPong 1.5 and ClampForever 2. A zero length gives
// 0 for the two repeating modes, which could not fold by it.
float Animation::ClipTime() const {
  const AnimationClip& c = clips_[playing_];
  float length = c.length();
  switch (c.wrapMode()) {
    case WrapMode::Once: return time_;
    case WrapMode::Loop: return length > 0.0f ? Mathf::Repeat(time_, length) : 0.0f;
    case WrapMode::PingPong: return length > 0.0f ? Mathf::PingPong(time_, length) : 0.0f;
    case WrapMode::ClampForever: return std::min(time_, length);
  }
  return time_;
}

void Animation::Settle() {
  if (!posePending_) return;
  posePending_ = false;
  // The remembered transform is used even if the serials have moved on: the pose belongs to the
  // object it was waiting for, not to one a fresh search might find.
  if (playing_ >= 0) Apply(ClipTime(), found_.clip == playing_ ? found_.transform.get() : PlayingTarget());
}

bool Animation::TargetMayHaveChanged() const {
  // An empty target means the component's own transform, which no rename or re-parenting can swap.
  return !clips_[playing_].target.empty() && (found_.hierarchySerial != World::Get().hierarchySerial() ||
                                              found_.renameSerial != Object::renameSerial());
}

// What the object and those below it carry, besides their transforms and this.
void Animation::Survey(const GameObject& o, bool& drawn, bool& onlyDrawn) const {
  for (auto& c : o.components()) {
    const Component* component = c.get();
    if (component == this || component == o.transform()) continue;
    if (dynamic_cast<const MeshRenderer*>(component)) {
      drawn = true;
    } else {
      // Any other component might depend on where the object is, so one is enough to rule out
      // waiting, and the walk then goes no deeper.
      onlyDrawn = false;
    }
  }
  for (auto& child : o.children()) {
    if (onlyDrawn) Survey(*child, drawn, onlyDrawn);
  }
}

bool Animation::MovesOnlyDrawnThings(Transform* target) {
  const World& world = World::Get();
  DrawnOnly& d = drawnOnly_;
  // Advance can ask on every unwatched step, so the subtree is walked again only for another
  // target or after a change of hierarchy or components.
  if (d.target == target && d.hierarchySerial == world.hierarchySerial() &&
      d.componentSerial == world.componentSerial()) {
    return d.value;
  }
  bool drawn = false, onlyDrawn = true;
  Survey(*target->gameObject(), drawn, onlyDrawn);
  // A bare object's pose is there for code to read (a marker, a waypoint).
  d = {target, world.hierarchySerial(), world.componentSerial(), drawn && onlyDrawn};
  return d.value;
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
  if (kept && found_.clip == playing_ && found_.hierarchySerial == world.hierarchySerial() &&
      found_.renameSerial == Object::renameSerial()) {
    // A failed search leaves a null reference, so it never ends here and is repeated on each call.
    return kept;
  }
  Transform* t = Target(c);
  found_ = {playing_, Ref<Transform>(t), world.hierarchySerial(), Object::renameSerial()};
  return t;
}

void Animation::Apply(float clipTime) { Apply(clipTime, PlayingTarget()); }

void Animation::Apply(float clipTime, Transform* t) {
  const AnimationClip& c = clips_[playing_];
  if (!t || c.keys().empty()) return;
  AnimatedPose pose = c.Sample(clipTime);
  // Channels the clip does not animate are left to whoever else sets them.
  if (c.animatesPosition) t->set_localPosition(pose.position);
  if (c.animatesRotation) t->set_localRotation(pose.rotation);
  if (c.animatesScale) t->set_localScale(pose.scale);
}

void Animation::OnEnable() {
  // A clip held by a disable is still playing, so it goes on from its time instead of restarting.
  if (playAutomatically && !isPlaying() && !defaultClip_.empty()) Play();
  if (isPlaying()) RenderSystem::Track(RenderSystem::Get().animationList(), this);
}

void Animation::OnDisable() {
  // Once untracked nothing advances the clip, so a waiting pose is applied first; playing_ and
  // time_ stay for OnEnable.
  Settle();
  RenderSystem::Untrack(RenderSystem::Get().animationList(), this);
}

void Animation::OnDestroy() {
  Settle();
  RenderSystem::Untrack(RenderSystem::Get().animationList(), this);
}

}  // namespace busway
