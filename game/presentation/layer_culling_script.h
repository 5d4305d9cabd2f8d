#pragma once
// LayerCullingScript: small scenery stops being drawn past a distance from
// its camera: props (layer 31) and small buildings (layer 30).

#include "engine/core/component.h"

namespace busway {

class LayerCullingScript : public Component {
 public:
  static constexpr int kSmallBuildingLayer = 30;
  static constexpr int kPropLayer = 31;

  float PropDistance = 60.0f;
  float SmallBuildingDistance = 120.0f;

  void Update() override;
};

}  // namespace busway
