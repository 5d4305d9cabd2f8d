#pragma once
// InstallButtonAnimation: a pulsing install button (the same pulse as IconAds).

#include "engine/core/component.h"

namespace busway {

class InstallButtonAnimation : public Component {
 public:
  float scale = 1.0f;
  bool tempFlag = false;

  void Update() override;
  void OnDisable() override;
};

}  // namespace busway
