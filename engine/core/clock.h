#pragma once
// The one source of time. Tests and scripts use a ManualClock that the frame
// loop advances by exactly one frame step; the app uses the SteadyClock. The
// UTC clock is derived: origin + seconds since start, so pacing rules that
// compare UTC times behave the same under a manual clock.

#include <chrono>
#include <cstdint>

namespace busway {

class Clock {
 public:
  explicit Clock(double utcOriginSeconds) : utcOrigin_(utcOriginSeconds) {}
  virtual ~Clock() = default;
  // Seconds since the clock started.
  virtual double Now() const = 0;
  // True when time moves only when the frame loop says so (no real sleeping).
  virtual bool manual() const = 0;
  // Seconds since the Unix epoch, UTC.
  double UtcNow() const { return utcOrigin_ + Now(); }

 private:
  double utcOrigin_;
};

class ManualClock final : public Clock {
 public:
  // 2026-01-01T00:00:00Z: a fixed origin keeps headless runs reproducible.
  static constexpr double kDefaultUtcOrigin = 1767225600.0;
  explicit ManualClock(double utcOrigin = kDefaultUtcOrigin) : Clock(utcOrigin) {}
  double Now() const override { return now_; }
  bool manual() const override { return true; }
  void Advance(double seconds) {
    if (seconds > 0.0) now_ += seconds;
  }

 private:
  double now_ = 0.0;
};

class SteadyClock : public Clock {
 public:
  SteadyClock();
  double Now() const override;
  bool manual() const override { return false; }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace busway
