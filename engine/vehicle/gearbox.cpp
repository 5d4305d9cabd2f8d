/*
 * Runs gear changes on a countdown and derives the engine speed. Request sets a target gear and
 * starts the clock; Step counts it down, engages the target, updates the rpm and may request the
 * next gear itself. While the clock runs, gear_ still holds the old gear.
 */
#include "engine/vehicle/gearbox.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace busway {

namespace {
// How fast a free engine (neutral or clutch out) follows the throttle, rpm/s.
constexpr float kFreeRevRate = 3000.0f;
}  // namespace

bool Gearbox::Request(const GearboxTuning& tuning, int gear) {
  int fitted = Mathf::Clamp(tuning.forwardGears, 1, GearboxTuning::kMaxGears);
  if (gear < kReverse || gear >= fitted) {
    Log::Warning("Gearbox: no gear " + std::to_string(gear) + " (reverse is -1, forward 0.." +
                 std::to_string(fitted - 1) + ")");
    return false;
  }
  if (gear == gear_ && !shifting()) return true;
  if (gear == target_ && shifting()) return true;  // asked again mid-shift: keep the clock running
  target_ = gear;
  // The floor matters for a zero shift time: Step engages target_ only while a shift is running.
  shiftLeft_ = std::max(tuning.shiftTime, 1e-3f);
  return true;
}

void Gearbox::Step(const GearboxTuning& tuning, const StepInput& in, float dt) {
  // Comes before the engine check, so a change also completes with the engine off.
  if (shifting()) {
    shiftLeft_ -= dt;
    if (shiftLeft_ <= 0.0f) {
      shiftLeft_ = 0.0f;
      gear_ = target_;
    }
  }

  if (!in.engineRunning) {
    rpm_ = Mathf::MoveTowards(rpm_, 0.0f, kFreeRevRate * dt);
    return;
  }
  if (!Connected(in.neutral)) {
    float freeTarget = tuning.idleRpm + Mathf::Clamp01(in.throttle) * (tuning.maxRpm - tuning.idleRpm);
    // An engine starting from 0 rpm picks up at half idle.
    rpm_ = Mathf::MoveTowards(std::max(rpm_, tuning.idleRpm * 0.5f), freeTarget, kFreeRevRate * dt);
    return;
  }
  // The lower bound holds the engine at idle when the vehicle stands still, so it does not stall.
  rpm_ = Mathf::Clamp(std::fabs(in.wheelRpm * Ratio(tuning)), tuning.idleRpm, tuning.maxRpm * 1.1f);

  // Reverse is left only by a request.
  if (!in.autoShift || gear_ < kFirst || shifting()) return;
  int last = Mathf::Clamp(tuning.forwardGears, 1, GearboxTuning::kMaxGears) - 1;
  // The thresholds need a gap wider than a ratio step: 2100 rpm in gear 1 (2.6) becomes about 1454
  // in gear 2 (1.8), clear of the 1000 downshift.
  if (rpm_ > tuning.upshiftRpm && gear_ < last) {
    Request(tuning, gear_ + 1);
  } else if (rpm_ < tuning.downshiftRpm && gear_ > kFirst) {
    Request(tuning, gear_ - 1);
  }
}

float Gearbox::Ratio(const GearboxTuning& tuning) const {
  if (gear_ == kReverse) return -tuning.reverseRatio * tuning.finalDrive;
  int index = Mathf::Clamp(gear_, 0, GearboxTuning::kMaxGears - 1);
  return tuning.ratios[static_cast<size_t>(index)] * tuning.finalDrive;
}

void Gearbox::Reset(int gear, float rpm) {
  gear_ = target_ = gear;
  shiftLeft_ = 0.0f;
  rpm_ = rpm;
}

}  // namespace busway
