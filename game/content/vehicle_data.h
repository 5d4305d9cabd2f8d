#pragma once
// A garage vehicle, as read from data/vehicles.json.

#include <string>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace busway {

// How the chase camera sits behind the vehicle: a long or tall vehicle wants
// the camera farther back and higher to show the road ahead of it.
struct VehicleCameraData {
  float distance = 12.0f;  // metres behind
  float height = 4.5f;     // metres above
  float offsetX = 0.0f, offsetY = 1.5f;  // where it looks, from the vehicle's origin
};

struct VehicleData {
  std::string file;  // where it was read from, for messages
  int index = 0;     // place in the garage
  std::string name;
  Color color = Color::white();
  float width = 2.5f, height = 3.0f, length = 11.0f;  // metres, the body's box
  float wheelbase = 6.0f;
  float mass = 11000.0f;           // kg
  float engineTorque = 1100.0f;    // N m at the engine's peak
  float topSpeedKmh = 90.0f;
  float reverseTopSpeedKmh = 20.0f;
  float steerLock = 40.0f;         // degrees, at a standstill
  float grip = 1.0f;               // tyre friction on a dry road
  VehicleCameraData camera;
};

}  // namespace busway
