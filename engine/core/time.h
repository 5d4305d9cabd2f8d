#pragma once
// Frame time as the game reads it.

#include <cstdint>

namespace busway {

struct TimeState {
  double timeScale = 1.0;
  double deltaTime = 0.0;          // scaled step of this frame (fixed step inside FixedUpdate)
  double unscaledDeltaTime = 0.0;  // real step of this frame
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start, as of this frame
  double fixedDeltaTime = 0.02;
  double fixedAccumulator = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static double timeScale();
  // Negative or non-finite values are refused with a log line.
  static void set_timeScale(double scale);
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  // Real seconds since start, read from the clock now (not frame-quantised).
  static double realtimeSinceStartup();
  static int64_t frameCount();
  // Seconds since the Unix epoch, UTC, from the engine clock.
  static double UtcNow();
};

}  // namespace busway
