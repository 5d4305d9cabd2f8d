/*
 * Measures each vehicle by one raw figure per bar, then scales it between the lowest and highest
 * in the list passed in, so adding a vehicle can shift the others' bars.
 */
#include "game/content/vehicle_figures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace busway {
namespace {

constexpr float kShortest = 0.15f;
constexpr float kEven = 0.6f;  // every vehicle alike: no end of the range to show

float Raw(const VehicleData& v, int bar) {
  switch (bar) {
    case 0: return v.topSpeedKmh;
    case 1: return v.engineTorque / v.mass;
    // One over the turning radius, so a tighter turn gives a longer bar.
    case 2: return std::tan(v.steerLock * Mathf::Deg2Rad) / v.wheelbase * v.grip;
    default: return v.length * v.width;
  }
}

}  // namespace

const char* VehicleBarName(int bar) {
  static const char* const kNames[VehicleBars::kCount] = {"SPEED", "ACCELERATION", "TURNING", "SIZE"};
  return bar >= 0 && bar < VehicleBars::kCount ? kNames[bar] : "";
}

std::vector<VehicleBars> GarageBars(const std::vector<VehicleData>& vehicles) {
  std::vector<VehicleBars> bars(vehicles.size());
  for (int b = 0; b < VehicleBars::kCount; ++b) {
    float low = 0, high = 0;
    for (size_t i = 0; i < vehicles.size(); ++i) {
      float x = Raw(vehicles[i], b);
      // The first vehicle sets both ends; starting from 0 would pin the low there.
      low = i == 0 ? x : std::min(low, x);
      high = i == 0 ? x : std::max(high, x);
    }
    for (size_t i = 0; i < vehicles.size(); ++i) {
      float x = Raw(vehicles[i], b);
      // Speeds of 60, 80 and 100 give 0.15, 0.575 and 1; kEven avoids dividing by zero.
      bars[i].value[b] = high > low ? kShortest + (1.0f - kShortest) * (x - low) / (high - low) : kEven;
    }
  }
  return bars;
}

}  // namespace busway
