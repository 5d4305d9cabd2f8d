/*
 * Applies the shared pulse step to its own scale each frame, restarting from full size after a
 * disable.
 */
#include "game/services/install_button_animation.h"

#include "engine/core/transform.h"
#include "game/services/icon_ads.h"

namespace busway {

void InstallButtonAnimation::Update() {
  PulseStep(scale, tempFlag);
  transform()->set_localScale({scale, scale, 0.0f});
}

void InstallButtonAnimation::OnDisable() { scale = 1.0f; }

}  // namespace busway
