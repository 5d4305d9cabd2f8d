#include "engine/vehicle/vehicle_lights.h"

#include <cmath>

namespace busway {

bool VehicleLights::IndicatorLit(IndicatorSide side) const {
  bool asked = indicatorsOn == IndicatorsOn::All ||
               (side == IndicatorSide::Left && indicatorsOn == IndicatorsOn::Left) ||
               (side == IndicatorSide::Right && indicatorsOn == IndicatorsOn::Right);
  if (!asked) return false;
  // The clock restarts when the state changes, so it counts from zero here.
  float phase = indicatorsOn == blinkingFor_ ? blink_ : 0.0f;
  return phase < kBlinkPeriod * 0.5f;
}

void VehicleLights::Advance(float dt, bool braking, bool reversing) {
  if (indicatorsOn != blinkingFor_) {
    blinkingFor_ = indicatorsOn;
    blink_ = 0.0f;
  } else if (dt > 0.0f && indicatorsOn != IndicatorsOn::Off) {
    // Only a lamp that blinks needs the clock: switching on restarts it.
    blink_ += dt;
    if (blink_ >= kBlinkPeriod) blink_ = std::fmod(blink_, kBlinkPeriod);
  }
  brakeLights_ = braking;
  reverseLights_ = reversing;
}

}  // namespace busway
