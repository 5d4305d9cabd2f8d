#pragma once
// CameraConfig: a vehicle's own chase distances, given to the gameplay
// scene's follow camera when the vehicle is enabled. Outside the gameplay
// scene (the garage's display models) it finds no controller and does nothing;
// it never makes one.

#include "engine/core/component.h"

namespace busway {

class CameraConfig : public Component {
 public:
  float TPSDistance = 12.0f;
  float TPSHeight = 4.5f;
  float OffsetX = 0.0f;
  float OffsetY = 1.5f;
  float minOrbitY = -15.0f;

  void OnEnable() override;
};

}  // namespace busway
