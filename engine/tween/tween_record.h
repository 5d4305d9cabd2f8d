#pragma once
// One pooled tween as the system stores it. Internal to engine/tween: game
// code holds Tween handles, never records.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/tween_value.h"

namespace busway {

enum class TweenKind : uint8_t {
  Value,     // start to end along a TweenPath
  Shake,     // random jolts around the start, one every segment
  Punch,     // a damped swing along the punch vector and back
  Sequence,  // a timeline of nested tweens
  Call,      // no value: waits its duration, then completes (delayed calls)
};

// Shake and punch settings. A shake picks its jolts from `seed`, so two runs
// built in the same order shake the same way.
struct ShakeSettings {
  Vector3 strength{};
  float randomness = 90.0f;  // shake: degrees a jolt may stray from straight back
  float elasticity = 1.0f;   // punch: how far past the start the swing goes back, 0..1
  int vibrato = 10;          // shake: jolts per second; punch: half swings over the whole
  int segments = 2;          // shake: jolts over the whole
  bool fadeOut = true;
  bool planar = false;  // shake in the x-y plane only (interface positions)
  uint64_t seed = 0;
};

struct SequenceChild {
  uint32_t slot;
  double at;      // start within one loop of the sequence
  double length;  // all the child's loops
};

// A setter held inside the record: one plain call, no std::function on the
// way. Small, trivially copyable callables (every shortcut's) live in `bytes`;
// bigger ones are kept by the record's details and reached through a pointer.
class TweenSetter {
 public:
  static constexpr size_t kInline = 16;
  template <class F>
  static constexpr bool kFits = sizeof(F) <= kInline && alignof(F) <= alignof(void*) &&
                                std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;

  template <class F>
    requires kFits<F>
  void Bind(F f) {
    ::new (static_cast<void*>(bytes_)) F(f);
    write_ = [](const void* bytes, float a, float b, float c, float d) {
      (*std::launder(static_cast<const F*>(bytes)))(TweenValue{{a, b, c, d}});
    };
  }
  // `held` must stay put as long as this setter is used.
  void Bind(const std::function<void(const TweenValue&)>& held) {
    const void* at = &held;
    std::memcpy(bytes_, &at, sizeof at);
    write_ = [](const void* bytes, float a, float b, float c, float d) {
      const void* fn;
      std::memcpy(&fn, bytes, sizeof fn);
      (*static_cast<const std::function<void(const TweenValue&)>*>(fn))(TweenValue{{a, b, c, d}});
    };
  }

  explicit operator bool() const { return write_ != nullptr; }
  void operator()(const TweenValue& v) const { write_(bytes_, v.v[0], v.v[1], v.v[2], v.v[3]); }
  void operator()(float a, float b, float c, float d) const { write_(bytes_, a, b, c, d); }

 private:
  // Four floats, not a TweenValue: they travel in four registers, where a
  // struct goes through the stack and stalls on the store.
  void (*write_)(const void*, float, float, float, float) = nullptr;
  alignas(void*) unsigned char bytes_[kInline] = {};
};

// What the tween step does not read every frame: read when a tween starts,
// ends or is changed.
struct TweenDetails {
  double delayElapsed = 0.0;
  float delay = 0.0f;
  uint32_t generation = 0;
  uint32_t slot = 0;
  int64_t bornFrame = 0;
  TweenValue end;
  Ref<Object> target;
  std::function<TweenValue()> getter;
  std::function<void(const TweenValue&)> heldSetter;  // one too big for the record
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  ShakeSettings shake;
  std::vector<SequenceChild> children;
  double lastInsert = 0.0;
};

// Read through `targetAlive` by tweens without a target, so the quick step
// checks every tween's target with the same single load.
inline constexpr bool kNoTargetToLose = true;

// The fields the tween step reads every frame, two cache lines a tween, packed
// one after another; the rest sits in `more`. What the quick step reads comes
// first: its scalars and the setter fill the first line, the values the second.
struct alignas(64) TweenRecord {
  double elapsed = 0.0;    // position over all loops, delay excluded
  double perSecond = 0.0;  // 1 / duration, 0 for none: spares the step a division
  // Where the quick step must hand over to the full one: the end less the
  // epsilon or the first position of the next loop, whichever comes first.
  // The quick fields are valid while `quick` is set.
  double quickUntil = 0.0;
  const bool* targetAlive = &kNoTargetToLose;  // the target's liveness token
  // Loops finished, as Split counts them: kept so the quick step needs no
  // float-to-integer round trip. A float holds it exactly, and serves as the
  // incremental steps as it is.
  float quickLoop = 0.0f;
  // Set by the tween step once a plain value tween runs mid-way, so later
  // steps skip every other check; anything else that changes the tween clears it.
  bool quick = false;
  bool unscaled = false;
  bool quickMirrored = false;  // a backward loop of a yoyo
  LoopType loopType = LoopType::Restart;
  TweenSetter setter;
  TweenValue start, change;
  TweenDetails* more = nullptr;
  float duration = 0.0f;  // one loop; change it through SetDuration
  int loops = 1;          // -1: forever
  Ease ease = kDefaultEase;
  uint8_t count = 1;  // floats in use
  TweenKind kind = TweenKind::Value;
  TweenPath path = TweenPath::Lerp;
  bool alive = false;
  bool nested = false;     // owned by a sequence, which drives it
  bool playing = true;
  bool started = false;    // start values taken, OnStart run
  bool completed = false;  // at its end; cleared when moved back
  bool delayDone = false;
  bool autoKill = true;
  bool relative = false;
  bool shortestAngles = false;  // Euler values that turn each axis the short way
  bool hasTarget = false;
  bool hasOnUpdate = false;
  bool entered = false;  // sequences: some child has been reached

  void SetDuration(float seconds) {
    duration = seconds;
    perSecond = seconds > 0.0f ? 1.0 / seconds : 0.0;
    quick = false;
  }
  void SetTarget(Object* target) {
    hasTarget = target != nullptr;
    more->target.reset(target);
    targetAlive = target ? more->target.token().get() : &kNoTargetToLose;
  }
  template <class F>
  void BindSetter(F f) {
    if constexpr (TweenSetter::kFits<F>) {
      setter.Bind(f);
    } else {
      more->heldSetter = std::move(f);
      setter.Bind(more->heldSetter);
    }
  }
};
static_assert(sizeof(TweenRecord) == 128, "the tween step reads two cache lines a tween");
// Laid out for 64-bit pointers; the page's 32-bit ones leave the first line part empty.
static_assert(sizeof(void*) != 8 || offsetof(TweenRecord, start) == 64,
              "the quick step's scalars and setter fill the first line");

}  // namespace busway
