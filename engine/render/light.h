#pragma once
// Light: a directional, point or spot light the app lights the scene with.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace busway {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  // Every enabled light on an active object, in order of enabling.
  static const std::vector<Light*>& allLights();

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // spot lights, degrees

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace busway
