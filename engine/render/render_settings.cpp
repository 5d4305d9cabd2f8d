/*
 * Gives static access to the settings the render system holds, which return to the constructor's
 * defaults when a scene unloads.
 */
#include "engine/render/render_settings.h"

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace busway {

RenderSettingsState::RenderSettingsState() : skybox(std::make_shared<Material>("Skybox", Color{0.5f, 0.5f, 0.5f, 1})) {
  // A float that was never set reads as 0, so the exposure must be written to start at 1.
  skybox->SetFloat("_Exposure", 1.0f);
  skybox->SetFloat("_Rotation", 0.0f);
}

const std::shared_ptr<Material>& RenderSettings::skybox() { return state().skybox; }

void RenderSettings::set_skybox(std::shared_ptr<Material> material) {
  if (!material) {
    Log::Warning("RenderSettings: no sky material given; the scene keeps its sky");
    return;
  }
  state().skybox = std::move(material);
}

RenderSettingsState& RenderSettings::state() { return RenderSystem::Get().settings(); }

}  // namespace busway
