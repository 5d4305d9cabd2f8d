#pragma once
// The game's one random source: seeded once (--seed), so runs repeat exactly.

#include <cstdint>

namespace busway {

class Random {
 public:
  static void InitState(uint64_t seed);
  // [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // [min, max]
  static float Range(float min, float max);
  // [0, 1]
  static float value();
};

}  // namespace busway
