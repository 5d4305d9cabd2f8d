#pragma once
// The gearbox: forward gears 0 (first) .. n-1, reverse -1, a clutch that is out
// for the shift time of every change, and the engine speed it connects to the
// wheels. Shifts run on the physics step's clock, never on frames, so a drive
// replays the same however its frames fall.

#include <array>

namespace busway {

struct GearboxTuning {
  static constexpr int kMaxGears = 8;
  std::array<float, kMaxGears> ratios{4.0f, 2.6f, 1.8f, 1.35f, 1.0f, 0.8f, 0.7f, 0.6f};
  int forwardGears = 6;       // how many of `ratios` are fitted
  float reverseRatio = 4.5f;
  float finalDrive = 4.0f;
  float idleRpm = 600.0f;
  float maxRpm = 2400.0f;     // the rev limiter: no torque beyond
  float upshiftRpm = 2100.0f;
  float downshiftRpm = 1000.0f;
  float shiftTime = 0.3f;     // seconds the clutch is out
};

class Gearbox {
 public:
  static constexpr int kReverse = -1;
  static constexpr int kFirst = 0;

  int gear() const { return gear_; }
  int targetGear() const { return target_; }
  bool shifting() const { return shiftLeft_ > 0.0f; }
  float rpm() const { return rpm_; }

  // Starts a change to `gear` (clutch out for the shift time). A gear the box
  // does not have is refused with a log line. Asking for the gear already
  // engaged, with no shift under way, changes nothing.
  bool Request(const GearboxTuning& tuning, int gear);

  // Engine speed and shifting for one physics step. `wheelRpm` is the driven
  // wheels' speed; `autoShift` lets the box pick forward gears by itself.
  struct StepInput {
    float wheelRpm = 0.0f;
    float throttle = 0.0f;
    bool engineRunning = true;
    bool neutral = false;
    bool autoShift = true;
  };
  void Step(const GearboxTuning& tuning, const StepInput& in, float dt);

  // Wheels and engine are connected: in gear, clutch in, not in neutral.
  bool Connected(bool neutral) const { return !neutral && !shifting(); }
  // Overall ratio of the engaged gear, signed: negative in reverse.
  float Ratio(const GearboxTuning& tuning) const;

  // Puts the box straight into a gear, clutch in (restoring a recorded start).
  void Reset(int gear, float rpm);

 private:
  int gear_ = kFirst;
  int target_ = kFirst;
  float shiftLeft_ = 0.0f;
  float rpm_ = 0.0f;
};

}  // namespace busway
