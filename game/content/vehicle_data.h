#pragma once
// A garage vehicle, as read from data/vehicles.json.

#include <string>

#include "engine/core/math.h"
#include "engine/render/color.h"

namespace busway {

// Where the cameras sit for this vehicle. Chase: `distance` behind and
// `height` above the vehicle's base, looking at the point `look` above it, so
// the vehicle fills the lower third and the road ahead shows over its roof.
// Cockpit: `height` above the base and `ahead` in front of the front face.
struct VehicleViewData {
  float chaseDistance = 14.0f, chaseHeight = 7.5f, chaseLook = 4.0f;
  float cockpitHeight = 2.2f, cockpitAhead = 0.5f;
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
  VehicleViewData view;            // from the optional "view" object; else made from the size
};

}  // namespace busway
