#pragma once
// VehicleControlPanel: the on-screen driving controls of the player vehicle.
//
// Held buttons (gas, brake, left, right, handbrake, boost) and a steering
// wheel; the keys and pad buttons the game reports held (its `link`, which
// owns the bindings) press the same controls. Each held control rises
// smoothly to 1 and falls back when let go. A pad's analogue inputs go
// straight through: the stick steers (beyond a small dead zone), the triggers
// are gas and brake. The arrows or the wheel are shown by the
// mobile-controller setting.
//
// Every frame, while the link's vehicle takes a driver's input, the panel
// hands it (VehicleController::Drive):
//   throttle = gas / 2.7 while the link says it is reversing (which also marks
//              the panel as reversed once), else gas / 1.4 once it has
//              reversed, else gas / 1.2; the mark is cleared when the panel
//              starts (each load of its scene);
//   brake, steer (right - left + wheel), handbrake and boost unscaled.
// Without a link the panel drives nothing.

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/control_button.h"
#include "engine/vehicle/driver_link.h"
#include "engine/vehicle/steering_wheel.h"

namespace busway {

class VehicleControlPanel : public Component {
 public:
  static constexpr float kForwardFactor = 1.2f;
  static constexpr float kForwardAfterReverseFactor = 1.4f;
  static constexpr float kReverseFactor = 2.7f;

  // Set by the game: the held keys and pads, reverse, and the vehicle.
  Ref<DriverLink> link;
  Ref<ControlButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, boostButton;
  Ref<SteeringWheel> steeringWheel;
  // The two control sets; the one the setting asks for is shown when the panel
  // starts and whenever the setting changes to 0 or 1.
  Ref<GameObject> arrowControls, wheelControls;
  bool useKeyboard = true;  // what the link reports held (the keyboard and the pads)
  float stickDeadZone = 0.15f;
  float sensitivity = 5.0f;  // per second, rising while held
  float gravity = 5.0f;      // per second, falling once let go

  bool reversedOnce() const { return reversedOnce_; }
  float gasInput() const { return std::max(gas_.value, gasTrigger_); }
  float brakeInput() const { return std::max(brake_.value, brakeTrigger_); }
  float steerInput() const;

  void Start() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  struct Axis {
    float value = 0.0f;
    void Advance(bool held, float up, float down, float dt);
  };
  void ShowLayout();
  void ReadControls(float dt);
  void Feed();

  Axis gas_, brake_, left_, right_, handbrake_, boost_;
  float stick_ = 0.0f, gasTrigger_ = 0.0f, brakeTrigger_ = 0.0f;
  bool reversedOnce_ = false;
  int shownLayout_ = -1;
};

}  // namespace busway
