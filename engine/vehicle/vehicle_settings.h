#pragma once
// The vehicle package's settings that the game touches, process-wide.

namespace busway {

class VehicleSettings {
 public:
  // How the on-screen controls steer: 0 arrow buttons, 1 steering wheel. Other
  // numbers are kept as given and leave the shown controls as they are.
  static constexpr int kArrows = 0;
  static constexpr int kSteeringWheel = 1;
  static int mobileController();
  static void set_mobileController(int mode);
};

}  // namespace busway
