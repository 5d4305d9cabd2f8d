#pragma once
// What drives a vehicle for one physics step: its inputs, a gear change asked
// for in that step, and the neutral flag. The recorder keeps one per step.

#include <cstdint>

#include "engine/vehicle/drive_model.h"

namespace busway {

struct DriveFrame {
  static constexpr int8_t kNoGearRequest = INT8_MIN;
  DriveInputs inputs;
  int8_t gearRequest = kNoGearRequest;
  bool neutral = false;
};

}  // namespace busway
