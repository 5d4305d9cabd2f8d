/*
 * Turns each call into a child at a chosen second of the sequence's timeline. Tweens pass through
 * Place, which gets the record from Open and hands the child to TweenSystem's Nest; Open refuses
 * once the sequence has started. Append reads the current duration and Join the last insert time,
 * so the order of calls decides the layout.
 */
#include "engine/tween/sequence.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace busway {

TweenRecord* Sequence::Open(const char* what) const {
  TweenRecord* r = Change();
  if (!r) return nullptr;
  if (r->started) {
    Log::Warning(std::string("Sequence: ") + what + " after the sequence started is ignored");
    return nullptr;
  }
  return r;
}

Sequence& Sequence::Place(Tween tween, double at) {
  if (TweenRecord* r = Open("adding a tween")) World::Get().System<TweenSystem>().Nest(*r, tween, at);
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  const TweenRecord* r = Record();
  return Place(tween, r ? r->duration : 0.0);
}

Sequence& Sequence::Join(Tween tween) {
  const TweenRecord* r = Record();
  return Place(tween, r ? r->more->lastInsert : 0.0);
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (!std::isfinite(atSeconds) || atSeconds < 0.0f) {
    Log::Warning("Sequence: insert time " + std::to_string(atSeconds) + " clamped to 0");
    atSeconds = 0.0f;
  }
  return Place(tween, atSeconds);
}

// Lengthens the timeline without touching `lastInsert`. After 3 s, an interval of 1 s sends the
// next Append to 4, while Join still uses the earlier insert time.
Sequence& Sequence::AppendInterval(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warning("Sequence: interval " + std::to_string(seconds) + " clamped to 0");
    return *this;
  }
  if (TweenRecord* r = Open("AppendInterval")) r->SetDuration(r->duration + seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  const TweenRecord* r = Record();
  return InsertCallback(r ? r->duration : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  // Checked before Create, so a refused callback leaves no stray Call tween in the system.
  if (!Open("adding a callback")) return *this;
  Tween call = World::Get().System<TweenSystem>().Create(TweenKind::Call, 0.0f, nullptr);
  call.OnComplete(std::move(callback));
  return Insert(atSeconds, call);
}

}  // namespace busway
