#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_eval.h"

namespace busway {
namespace {

// Generations count across worlds, so a handle kept over World::Reset can never
// match a tween of the new world.
uint32_t NextGeneration() {
  static uint32_t generation = 0;
  return ++generation;
}

// Runs a callback that may kill its own tween or replace itself: it is moved
// out while it runs and put back unless it was replaced meanwhile.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> callback = std::move(slot);
  slot = nullptr;
  callback();
  if (!slot) slot = std::move(callback);
}

bool TargetLost(const TweenRecord& r) { return !*r.targetAlive; }

// Most tweens, most frames: a plain value tween mid-way that reaches no end in
// this step. Anything else (its target gone included) takes the full step.
bool StepQuickly(TweenRecord& r, double dt) {
  const double position = r.elapsed + dt;
  if (position >= r.quickUntil || !*r.targetAlive) return false;
  r.elapsed = position;
  const float steps = QuickSteps(r, position);
  // Most tweens move one float (fades, single axes). Evaluate leaves the
  // floats past `count` at 0, so passing 0 for them gives the same bits.
  if (r.count == 1) {
    r.setter(r.start.v[0] + r.change.v[0] * steps, 0.0f, 0.0f, 0.0f);
  } else {
    r.setter(r.start.v[0] + r.change.v[0] * steps, r.start.v[1] + r.change.v[1] * steps,
             r.start.v[2] + r.change.v[2] * steps, r.start.v[3] + r.change.v[3] * steps);
  }
  return true;
}

}  // namespace

TweenSystem::TweenSystem() : EngineSystem(kTweens) { active_.reserve(kChunkSize); }
TweenSystem::~TweenSystem() = default;

// ---- pool ---------------------------------------------------------------------

uint32_t TweenSystem::Allocate() {
  if (!free_.empty()) {
    uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  if ((used_ >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
  return used_++;
}

Tween TweenSystem::Create(TweenKind kind, float duration, Object* target) {
  if (!std::isfinite(duration) || duration < 0.0f) {
    Log::Warning("Tween: duration " + std::to_string(duration) + " clamped to 0");
    duration = 0.0f;
  }
  const uint32_t slot = Allocate();
  TweenRecord& r = At(slot);
  Clear(slot);
  r.more->generation = NextGeneration();
  r.more->slot = slot;
  r.alive = true;
  r.kind = kind;
  r.SetDuration(duration);
  r.more->bornFrame = Time::frameCount();
  if (kind == TweenKind::Sequence || kind == TweenKind::Call) r.ease = Ease::Linear;
  if (target) r.SetTarget(target);
  active_.push_back(slot);
  return Tween(slot, r.more->generation);
}

Sequence TweenSystem::CreateSequence() { return Sequence(Create(TweenKind::Sequence, 0.0f, nullptr)); }

TweenRecord* TweenSystem::Find(uint32_t slot, uint32_t generation) {
  if (slot >= used_) return nullptr;
  TweenRecord& r = At(slot);
  return r.alive && r.more->generation == generation ? &r : nullptr;
}

TweenRecord* TweenSystem::Find(Tween tween) { return Find(tween.slot_, tween.generation_); }

void TweenSystem::MarkDead(TweenRecord& r) {
  if (!r.alive) return;
  r.alive = false;
  r.quick = false;
  ++departures_;
  for (const SequenceChild& c : r.more->children) MarkDead(At(c.slot));
  dead_.push_back(r.more->slot);
}

void TweenSystem::Clear(uint32_t slot) {
  Chunk& chunk = *chunks_[slot >> kChunkBits];
  TweenDetails& details = chunk.details[slot & (kChunkSize - 1)];
  details = TweenDetails{};
  TweenRecord& record = chunk.records[slot & (kChunkSize - 1)];
  record = TweenRecord{};
  record.more = &details;
}

void TweenSystem::ReleaseDead() {
  for (uint32_t slot : dead_) {
    Clear(slot);  // drops captured callbacks now, not at reuse
    free_.push_back(slot);
  }
  dead_.clear();
}

uint64_t TweenSystem::NextSeed() {
  rng_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = rng_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (uint32_t slot : active_) {
    const TweenRecord& r = chunks_[slot >> kChunkBits]->records[slot & (kChunkSize - 1)];
    if (r.alive && !r.nested) ++n;
  }
  return n;
}

// ---- the tween step -----------------------------------------------------------

void TweenSystem::Tweens() {
  const TimeState& time = World::Get().time();
  const double scaled = time.deltaTime, unscaled = time.unscaledDeltaTime;
  const int64_t frame = time.frameCount;
  const double steps[2] = {scaled, unscaled};  // indexed by `unscaled`
  // Tweens made by callbacks during the walk land past `n` and wait a frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = At(active_[i]);
    if (!r.quick || !StepQuickly(r, steps[r.unscaled])) StepFully(r, steps[r.unscaled], frame);
  }
  // Most frames nothing leaves, and the walk over every record is spared.
  if (departures_ > 0) {
    std::erase_if(active_, [this](uint32_t slot) {
      const TweenRecord& r = At(slot);
      return !r.alive || r.nested;
    });
    departures_ = 0;
  }
  ReleaseDead();
}

void TweenSystem::StepFully(TweenRecord& r, double dt, int64_t frame) {
  r.quick = false;
  if (!r.alive || r.nested || !r.playing || r.more->bornFrame >= frame) return;
  if (TargetLost(r)) {
    MarkDead(r);
    return;
  }
  Advance(r, dt);
  // careful: set only here, inside the step, so a tween made or restarted in
  // this frame never skips the born-frame check above.
  if (r.alive && r.playing && !r.nested && r.started && r.delayDone && !r.completed && !r.hasOnUpdate &&
      r.kind == TweenKind::Value && r.path == TweenPath::Lerp && r.perSecond > 0.0 && r.setter) {
    r.quick = ArmQuick(r);
  }
}

void TweenSystem::Advance(TweenRecord& r, double dt) {
  if (!r.delayDone) {
    r.more->delayElapsed += dt;
    if (r.more->delayElapsed < r.more->delay - kTweenEpsilon) return;
    dt = std::max(0.0, r.more->delayElapsed - r.more->delay);
    r.delayDone = true;
  }
  Goto(r, r.elapsed + dt, true);
  if (!r.alive || !r.completed) return;
  if (r.autoKill) {
    Fire(r.more->onKill);
    MarkDead(r);
  } else {
    r.playing = false;
  }
}

void TweenSystem::Goto(TweenRecord& r, double position, bool callbacks) {
  const double total = TotalDuration(r);
  position = std::clamp(position, 0.0, total);
  if (!r.started && !Begin(r, callbacks)) return;
  const double previous = r.elapsed;
  r.elapsed = position;
  if (r.kind == TweenKind::Sequence) {
    RenderSequence(r, previous, position, callbacks);
  } else if (r.kind != TweenKind::Call) {
    RenderValue(r, position);
  }
  if (!r.alive) return;
  if (callbacks) {
    Fire(r.more->onUpdate);
    if (!r.alive) return;
  }
  const bool atEnd = position >= total - kTweenEpsilon;
  if (!atEnd) {
    r.completed = false;
  } else if (!r.completed) {
    r.completed = true;
    if (callbacks) Fire(r.more->onComplete);
  }
}

bool TweenSystem::Begin(TweenRecord& r, bool callbacks) {
  r.started = true;
  TakeStartValues(r);
  if (callbacks) Fire(r.more->onStart);
  return r.alive;
}

void TweenSystem::TakeStartValues(TweenRecord& r) {
  if (r.kind == TweenKind::Sequence || r.kind == TweenKind::Call || TargetLost(r) || !r.more->getter) return;
  r.start = r.more->getter();
  ResolveChange(r);
}

void TweenSystem::RenderValue(TweenRecord& r, double position) {
  if (TargetLost(r) || !r.setter) return;
  r.setter(Evaluate(r, Split(r, position)));
}

// ---- sequences ----------------------------------------------------------------

namespace {
// A place on one loop of the sequence's timeline, eased as the sequence is.
double Local(const TweenRecord& s, LoopPoint p) {
  return static_cast<double>(s.duration) * EvaluateEase(s.ease, p.fraction);
}
LoopPoint LoopEnd(const TweenRecord& s, int64_t loop) {
  bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
  return {loop, backward ? 0.0f : 1.0f};
}
LoopPoint LoopStart(const TweenRecord& s, int64_t loop) {
  bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
  return {loop, backward ? 1.0f : 0.0f};
}
}  // namespace

void TweenSystem::RenderSequence(TweenRecord& s, double from, double to, bool callbacks) {
  // -1 stands for "before the first child", so children at 0 run too.
  constexpr double kBefore = -1.0;
  const LoopPoint a = Split(s, from), b = Split(s, to);
  double start = Local(s, a);
  if (!s.entered) {
    s.entered = true;
    start = kBefore;
  }
  if (a.loop == b.loop || s.duration <= 0.0f) {
    Pass(s, start, Local(s, b), callbacks);
    return;
  }
  Pass(s, start, Local(s, LoopEnd(s, a.loop)), callbacks);
  if (!s.alive) return;
  if (s.loopType != LoopType::Yoyo) {
    // Restart: every child goes back to its start, latest first.
    Pass(s, Local(s, LoopEnd(s, a.loop)), kBefore, false);
    if (!s.alive) return;
    Pass(s, kBefore, Local(s, b), callbacks);
    return;
  }
  Pass(s, Local(s, LoopStart(s, b.loop)), Local(s, b), callbacks);
}

void TweenSystem::Pass(TweenRecord& s, double from, double to, bool callbacks) {
  const bool forward = to >= from;
  const size_t n = s.more->children.size();
  for (size_t k = 0; k < n; ++k) {
    // careful: callbacks may kill the sequence; its children vector stays put
    // until the tween step ends, but nothing more may run once it is dead.
    const SequenceChild c = s.more->children[forward ? k : n - 1 - k];
    if (forward && c.at > to) break;
    TweenRecord& child = At(c.slot);
    const double local = std::clamp(to - c.at, 0.0, c.length);
    if (forward) {
      const bool settled = child.started && child.elapsed == local && (local < c.length || child.completed);
      if (!settled) Goto(child, local, callbacks);
    } else if (child.started) {
      if (child.elapsed != local) Goto(child, local, false);
      if (c.at > to) child.completed = false;  // passed back over: it may run again
    }
    if (!s.alive) return;
  }
}

bool TweenSystem::Nest(TweenRecord& s, Tween childHandle, double at) {
  TweenRecord* child = Find(childHandle);
  if (!child || child == &s || child->nested || child->started) {
    Log::Warning("Sequence: only a new tween that is in no sequence can be added");
    return false;
  }
  if (child->loops < 0) {
    Log::Warning("Sequence: a tween inside a sequence cannot loop forever; it plays once");
    child->loops = 1;
  }
  at += child->more->delay;
  const double length = TotalDuration(*child);
  child->nested = true;
  child->quick = false;
  ++departures_;
  child->autoKill = false;
  child->more->delay = 0.0f;
  child->delayDone = true;
  child->playing = true;
  SequenceChild entry{childHandle.slot_, at, length};
  auto place = std::upper_bound(s.more->children.begin(), s.more->children.end(), at,
                                [](double t, const SequenceChild& c) { return t < c.at; });
  s.more->children.insert(place, entry);
  if (child->kind != TweenKind::Call) s.more->lastInsert = at;  // Join follows tweens, not callbacks
  s.SetDuration(static_cast<float>(std::max<double>(s.duration, at + length)));
  return true;
}

// ---- control ------------------------------------------------------------------

void TweenSystem::Complete(TweenRecord& r) {
  r.quick = false;
  if (r.loops < 0) {
    Log::Warning("Tween: a tween that loops forever cannot be completed");
    return;
  }
  r.delayDone = true;
  Goto(r, TotalDuration(r), true);
  if (r.alive && r.completed && !r.nested) {
    if (r.autoKill) {
      Fire(r.more->onKill);
      MarkDead(r);
    } else {
      r.playing = false;
    }
  }
}

void TweenSystem::Kill(TweenRecord& r, bool complete) {
  r.quick = false;
  if (complete && r.loops >= 0 && !r.completed) {
    r.delayDone = true;
    Goto(r, TotalDuration(r), true);
    if (!r.alive) return;
  }
  Fire(r.more->onKill);
  MarkDead(r);
}

void TweenSystem::Restart(TweenRecord& r) {
  r.quick = false;
  r.more->delayElapsed = 0.0;
  r.delayDone = r.more->delay <= 0.0f;
  r.playing = true;
  if (r.started) Goto(r, 0.0, false);
  r.completed = false;
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = At(active_[i]);
    if (!r.alive || r.nested || !r.hasTarget || r.more->target.get() != target) continue;
    Kill(r, complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillAll() {
  int killed = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = At(active_[i]);
    if (!r.alive || r.nested) continue;
    Kill(r, false);
    ++killed;
  }
  return killed;
}

}  // namespace busway
