#pragma once
// DriverLink: what the on-screen control panel needs from the game that owns
// it, set on the panel by the game. The game reads the keyboard and the pads
// through its own bindings, knows which vehicle the player drives and whether
// its dashboard is in reverse; the panel adds its on-screen controls, smooths
// the held ones and hands the vehicle its inputs (VehicleController::Drive).

#include "engine/core/component.h"

namespace busway {

class VehicleController;

// The keys and pad buttons held now, by what they do, and a pad's analogue
// inputs as they come (the panel applies the stick's dead zone).
struct HeldControls {
  bool gas = false, brake = false, left = false, right = false, handbrake = false, boost = false;
  float stick = 0.0f;        // -1..1
  float gasTrigger = 0.0f;   // 0..1
  float brakeTrigger = 0.0f; // 0..1
};

class DriverLink : public Component {
 public:
  virtual HeldControls Held() const = 0;
  // Divides the throttle by the reverse factor while true.
  virtual bool Reversing() const = 0;
  // The vehicle the panel drives now, or null.
  virtual VehicleController* DrivenVehicle() const = 0;
};

}  // namespace busway
