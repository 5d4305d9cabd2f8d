/*
 * Holds one process-wide choice of steering controls, stored without a range check and put back to
 * the arrows by the callback registered with StaticState.
 */
#include "engine/vehicle/vehicle_settings.h"

#include "engine/core/static_state.h"

namespace busway {

namespace {
int gMobileController = VehicleSettings::kArrows;
const bool kRegistered = [] {
  StaticState::Register("VehicleSettings", [] { gMobileController = VehicleSettings::kArrows; });
  return true;
}();
}  // namespace

int VehicleSettings::mobileController() {
  (void)kRegistered;
  return gMobileController;
}

void VehicleSettings::set_mobileController(int mode) { gMobileController = mode; }

}  // namespace busway
