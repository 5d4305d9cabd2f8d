#pragma once
// TweenSystem: owns and runs every tween (frame step 9). Records live in
// fixed-size chunks that never move, so callbacks may create or kill tweens
// while the system walks them, and a running game allocates nothing per frame.
//
// A tween made during a frame first moves in the next frame's tween step, so
// a 1 s tween made at any point of frame F ends in the step of frame F + 60
// (at 60 frames a second).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_record.h"

namespace busway {

class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  void Tweens() override;

  // A new, playing tween of `kind`; the caller fills in the record.
  Tween Create(TweenKind kind, float duration, Object* target);
  Sequence CreateSequence();
  // The live record behind a handle, or nullptr.
  TweenRecord* Find(Tween tween);
  TweenRecord* Find(uint32_t slot, uint32_t generation);

  void Kill(TweenRecord& record, bool complete);
  void Complete(TweenRecord& record);
  void Restart(TweenRecord& record);
  // Kills every top-level tween whose target is `target`; returns how many.
  int KillTarget(const Object* target, bool complete);
  int KillAll();
  // Moves `child` into `sequence` at `at` seconds (its delay added).
  bool Nest(TweenRecord& sequence, Tween child, double at);

  // Shakes draw their jolts from this; the same seed gives the same shakes.
  void SetSeed(uint64_t seed) { rng_ = seed; }
  uint64_t NextSeed();

  // Top-level tweens alive, for tests and diagnostics.
  size_t ActiveCount() const;

 private:
  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  struct Chunk {
    std::array<TweenRecord, kChunkSize> records;  // walked every frame, kept dense
    std::array<TweenDetails, kChunkSize> details;
  };

  TweenRecord& At(uint32_t slot) { return chunks_[slot >> kChunkBits]->records[slot & (kChunkSize - 1)]; }
  // Back to a blank record and details, dropping captured callbacks.
  void Clear(uint32_t slot);
  uint32_t Allocate();
  void MarkDead(TweenRecord& record);
  void StepFully(TweenRecord& record, double dt, int64_t frame);
  void Advance(TweenRecord& record, double dt);
  void Goto(TweenRecord& record, double position, bool callbacks);
  bool Begin(TweenRecord& record, bool callbacks);
  void TakeStartValues(TweenRecord& record);
  void RenderValue(TweenRecord& record, double position);
  void RenderSequence(TweenRecord& sequence, double from, double to, bool callbacks);
  void Pass(TweenRecord& sequence, double from, double to, bool callbacks);
  void ReleaseDead();

  std::vector<std::unique_ptr<Chunk>> chunks_;
  uint32_t used_ = 0;                // slots handed out so far
  std::vector<uint32_t> free_;       // slots ready for reuse
  std::vector<uint32_t> dead_;       // killed, released after the tween step
  std::vector<uint32_t> active_;     // top-level tweens in creation order
  uint32_t departures_ = 0;          // killed or nested since active_ was last pruned
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace busway
