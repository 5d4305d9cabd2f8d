/*
 * Draws its numbers from one shared 64-bit state that each Next call advances, so results depend
 * on the seed and on the order of calls.
 */
#include "engine/core/random.h"

#include "engine/core/static_state.h"

namespace busway {
namespace {
constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;
uint64_t state = kDefaultSeed;

// splitmix64: small, fast and good enough for gameplay choices.
uint64_t Next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  static const bool registered = (StaticState::Register("Random", [] { state = kDefaultSeed; }), true);
  (void)registered;
  state = seed;
}

int Random::Range(int min, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened before subtracting: from -2000000000 to 2000000000 the span is 4000000000, which an
  // int cannot hold.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace busway
