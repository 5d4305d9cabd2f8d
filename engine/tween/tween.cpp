/*
 * Resolves a handle to its pooled record and edits that record in place. Record does the lookup,
 * Change also drops the tween out of the quick step, and Editable further refuses tweens nested in
 * a sequence. Ease, relative mode, target and callbacks need just Change, so they can still be set
 * on a nested tween; loops, delay, time base, auto-kill and playback controls need Editable.
 * Restart, Kill and Complete are passed on to TweenSystem.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace busway {

// Looks the record up on each call instead of keeping a pointer. Slot and generation must both
// match, so a handle to a finished tween does not reach a newer one in the same slot.
TweenRecord* Tween::Record() const {
  TweenSystem* system = World::Get().FindSystem<TweenSystem>();
  return system ? system->Find(slot_, generation_) : nullptr;
}

// The quick fields hold a loop number and a hand-over position worked out from the old settings;
// leaving `quick` set would keep the step running on stale values.
TweenRecord* Tween::Change() const {
  TweenRecord* r = Record();
  if (r) r->quick = false;  // the next step checks the tween afresh
  return r;
}

TweenRecord* Tween::Editable(const char* what) const {
  TweenRecord* r = Change();
  if (r && r->nested) {
    Log::Warning(std::string("Tween: ") + what + " of a tween inside a sequence is ignored; set it on the sequence");
    return nullptr;
  }
  return r;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Change()) r->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  TweenRecord* r = Editable("SetLoops");
  if (!r) return *this;
  if (count < -1) {
    Log::Warning("Tween: loop count " + std::to_string(count) + " is below -1; it plays once");
    count = 1;
  }
  if (type == LoopType::Incremental && r->kind == TweenKind::Sequence) {
    Log::Warning("Tween: sequences cannot loop incrementally; they restart instead");
    type = LoopType::Restart;
  }
  // Stored loops are thus -1 or at least 1: 0 becomes 1, and -5 has already become 1 above.
  r->loops = count == 0 ? 1 : count;
  r->loopType = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* r = Editable("SetDelay");
  if (!r) return *this;
  if (r->started) {
    Log::Warning("Tween: SetDelay on a tween that has started is ignored");
    return *this;
  }
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warning("Tween: delay " + std::to_string(seconds) + " clamped to 0");
    seconds = 0.0f;
  }
  r->more->delay = seconds;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (TweenRecord* r = Editable("SetUpdate")) r->unscaled = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TweenRecord* r = Change();
  if (r && r->started) {
    Log::Warning("Tween: SetRelative on a tween that has started is ignored");
  } else if (r) {
    // Refused after the start because ResolveChange has by then fixed the change and end from this
    // flag.
    r->relative = relative;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenRecord* r = Editable("SetAutoKill")) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (TweenRecord* r = Change()) r->SetTarget(target);
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenRecord* r = Change()) r->more->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Change()) {
    // Mirrors whether a callback is set in the record itself, so the step can tell without reading
    // the details. An empty function clears it.
    r->hasOnUpdate = static_cast<bool>(callback);
    r->more->onUpdate = std::move(callback);
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Change()) r->more->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenRecord* r = Change()) r->more->onKill = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (TweenRecord* r = Editable("Pause")) r->playing = false;
}
void Tween::Play() {
  // A completed tween stays stopped here; Restart is the way to run it again.
  if (TweenRecord* r = Editable("Play"); r && !r->completed) r->playing = true;
}
void Tween::Restart() {
  if (TweenRecord* r = Editable("Restart")) World::Get().System<TweenSystem>().Restart(*r);
}
void Tween::Kill(bool complete) {
  if (TweenRecord* r = Editable("Kill")) World::Get().System<TweenSystem>().Kill(*r, complete);
}
void Tween::Complete() {
  if (TweenRecord* r = Editable("Complete")) World::Get().System<TweenSystem>().Complete(*r);
}

bool Tween::IsActive() const { return Record() != nullptr; }
bool Tween::IsPlaying() const {
  const TweenRecord* r = Record();
  // Does not look at the delay, so a tween still waiting to start can count as playing.
  return r && r->playing && !r->completed;
}
float Tween::Elapsed() const {
  const TweenRecord* r = Record();
  return r ? static_cast<float>(r->elapsed) : 0.0f;
}
float Tween::Duration() const {
  const TweenRecord* r = Record();
  return r ? r->duration : 0.0f;
}

}  // namespace busway
