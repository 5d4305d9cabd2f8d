#pragma once
// RenderSettings: what the active scene draws behind and around everything. Each
// scene starts with the defaults; its builder sets its own.

#include <memory>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace busway {

struct RenderSettingsState {
  RenderSettingsState();
  // Its colour tints the sky; "_Exposure" brightens it, "_Rotation" turns it
  // about the vertical axis (degrees).
  std::shared_ptr<Material> skybox;
  Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
  // What the sky shows below the horizon: the ground out to infinity (under
  // the fog, when there is fog).
  Color groundColor{0.36f, 0.35f, 0.33f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
};

class RenderSettings {
 public:
  // Never null: setting nullptr logs a warning and keeps the current sky.
  static const std::shared_ptr<Material>& skybox();
  static void set_skybox(std::shared_ptr<Material> material);
  static RenderSettingsState& state();
};

}  // namespace busway
