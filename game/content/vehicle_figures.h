#pragma once
// The garage's bars for a vehicle, worked out from its drive data each time
// the garage is built, so a retuned vehicle shows its new figures:
//
//   speed         top speed
//   acceleration  engine torque per kilogram
//   turning       how tight it turns at a standstill (steer lock over
//                 wheelbase), times its grip
//   size          the ground it covers (length by width)
//
// Each bar is spread over the garage's own range, 0.15 for the lowest and 1
// for the highest, so the differences between vehicles show.

#include <vector>

#include "game/content/vehicle_data.h"

namespace busway {

struct VehicleBars {
  static constexpr int kCount = 4;
  float value[kCount] = {};  // speed, acceleration, turning, size; 0.15 ... 1
};

// "SPEED", "ACCELERATION", "TURNING", "SIZE".
const char* VehicleBarName(int bar);
// One entry a vehicle, in the same order.
std::vector<VehicleBars> GarageBars(const std::vector<VehicleData>& vehicles);

}  // namespace busway
