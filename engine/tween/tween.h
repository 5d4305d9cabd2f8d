#pragma once
// Tween: a small handle to one running tween. Setters return the handle so a
// tween reads as one line:
//
//   Tweens::Move(camera, end, 3.0f).SetEase(Ease::Linear).OnComplete([this] { Turn(); });
//
// A handle outlives its tween safely: once the tween is killed (or completes
// with auto-kill on), every call on the handle does nothing and the queries
// answer "not active".

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace busway {

class Object;
struct TweenRecord;

class Tween {
 public:
  Tween() = default;

  // Eases every loop; sequences ease their whole timeline (Linear unless set).
  Tween& SetEase(Ease ease);
  // `count` -1 loops forever; 0 counts as 1; below -1 plays once, with a warning.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Seconds before the tween starts; its start values are taken when it does.
  Tween& SetDelay(float seconds);
  // true: runs on real time, so it plays while the time scale is 0.
  Tween& SetUpdate(bool ignoreTimeScale);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // false: the tween stays (paused at its end) after completing, for Restart.
  Tween& SetAutoKill(bool autoKill);
  // What Tweens::Kill(target) matches. Once the target is destroyed the tween
  // ends quietly: no callback runs and nothing of the target is touched, so
  // give one to any tween whose callbacks reach into a scene object.
  Tween& SetTarget(Object* target);

  // OnStart runs when the tween really starts (after its delay), once.
  // OnComplete runs once, after the last loop; never for endless loops.
  // OnKill runs when the tween is killed or auto-killed, but not when it ends
  // because its target was destroyed.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // Back to the start (its delay included) and playing.
  void Restart();
  // Jumps to the end (running OnComplete) when `complete`, then kills.
  void Kill(bool complete = false);
  // Jumps to the end and runs OnComplete; endless loops cannot complete.
  void Complete();

  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played, delay excluded, over all loops so far.
  float Elapsed() const;
  // One loop's duration.
  float Duration() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenSystem;
  Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  TweenRecord* Record() const;
  // The record, for a change: the tween step then checks it in full once more.
  TweenRecord* Change() const;
  // The record if the tween can still be changed (not yet inside a sequence).
  TweenRecord* Editable(const char* what) const;

  uint32_t slot_ = UINT32_MAX;
  uint32_t generation_ = 0;
};

}  // namespace busway
