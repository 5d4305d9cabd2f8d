#include "engine/vehicle/gearbox.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace busway {

namespace {
// How fast a free engine (neutral or clutch out) follows the throttle, rpm/s.
constexpr float kFreeRevRate = 3000.0f;
}  // namespace

bool Gearbox::Request(const GearboxSpec& spec, int gear) {
  int fitted = Mathf::Clamp(spec.forwardGears, 1, GearboxSpec::kMaxGears);
  if (gear < kReverse || gear >= fitted) {
    Log::Warning("Gearbox: no gear " + std::to_string(gear) + " (reverse is -1, forward 0.." +
                 std::to_string(fitted - 1) + ")");
    return false;
  }
  if (gear == gear_ && !shifting()) return true;
  if (gear == target_ && shifting()) return true;  // asked again mid-shift: keep the clock running
  target_ = gear;
  shiftLeft_ = std::max(spec.shiftTime, 1e-3f);
  return true;
}

void Gearbox::Step(const GearboxSpec& spec, const StepInput& in, float dt) {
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
    float freeTarget = spec.idleRpm + Mathf::Clamp01(in.throttle) * (spec.maxRpm - spec.idleRpm);
    rpm_ = Mathf::MoveTowards(std::max(rpm_, spec.idleRpm * 0.5f), freeTarget, kFreeRevRate * dt);
    return;
  }
  rpm_ = Mathf::Clamp(std::fabs(in.wheelRpm * Ratio(spec)), spec.idleRpm, spec.maxRpm * 1.1f);

  if (!in.autoShift || gear_ < kFirst || shifting()) return;
  int last = Mathf::Clamp(spec.forwardGears, 1, GearboxSpec::kMaxGears) - 1;
  if (rpm_ > spec.upshiftRpm && gear_ < last) {
    Request(spec, gear_ + 1);
  } else if (rpm_ < spec.downshiftRpm && gear_ > kFirst) {
    Request(spec, gear_ - 1);
  }
}

float Gearbox::Ratio(const GearboxSpec& spec) const {
  if (gear_ == kReverse) return -spec.reverseRatio * spec.finalDrive;
  int index = Mathf::Clamp(gear_, 0, GearboxSpec::kMaxGears - 1);
  return spec.ratios[static_cast<size_t>(index)] * spec.finalDrive;
}

void Gearbox::Reset(int gear, float rpm) {
  gear_ = target_ = gear;
  shiftLeft_ = 0.0f;
  rpm_ = rpm;
}

}  // namespace busway
