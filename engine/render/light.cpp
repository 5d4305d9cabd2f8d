/*
 * Keeps a light in the render system's list between enabling and disabling; allLights hands out
 * that same list.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace busway {

const std::vector<Light*>& Light::allLights() { return RenderSystem::Get().lights(); }

void Light::OnEnable() { RenderSystem::Track(RenderSystem::Get().lightList(), this); }

void Light::OnDisable() { RenderSystem::Untrack(RenderSystem::Get().lightList(), this); }

}  // namespace busway
