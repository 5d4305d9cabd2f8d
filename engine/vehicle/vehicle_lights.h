#pragma once
// A vehicle's lamps: headlights with low and high beam, the four-valued
// indicator state, and the lamps that follow the drive (brake, reversing).
// The indicator lamps blink on a clock the vehicle advances every frame.

namespace busway {

// Numbered as the dashboard stores and compares them.
enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };

enum class IndicatorSide { Left, Right };

class VehicleLights {
 public:
  static constexpr float kBlinkPeriod = 1.0f;  // seconds for one on-off cycle

  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;

  bool headlightsOn() const { return lowBeamHeadLightsOn || highBeamHeadLightsOn; }
  // Whether the lamp of a side is lit now: only a side the state asks for, and
  // only in the lit half of the blink. A new state starts lit.
  bool IndicatorLit(IndicatorSide side) const;
  bool brakeLightsOn() const { return brakeLights_; }
  bool reverseLightsOn() const { return reverseLights_; }

  // Per frame: the blink clock, and the lamps that follow the drive.
  void Advance(float dt, bool braking, bool reversing);

 private:
  float blink_ = 0.0f;
  IndicatorsOn blinkingFor_ = IndicatorsOn::Off;
  bool brakeLights_ = false;
  bool reverseLights_ = false;
};

}  // namespace busway
