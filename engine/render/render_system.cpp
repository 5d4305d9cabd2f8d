/*
 * Advances the playing animations and particle effects by the frame's delta time and drops those
 * that have finished. Cameras steer the animations: each Advance is told whether a camera is
 * enabled, and SettleAnimations is what a first camera calls on arriving.
 */
#include "engine/render/render_system.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/render/particle_system.h"

namespace busway {

bool RenderSystem::Live(const Component& c) {
  if (!c.isActiveAndEnabled()) return false;
  Scene* scene = c.gameObject()->scene();
  return scene && scene->isLoaded();
}

void RenderSystem::Tweens() {
  float dt = static_cast<float>(World::Get().time().deltaTime);
  // Advancing runs no game code, so the lists hold still during the walks;
  // what finished leaves afterwards.
  const bool watched = !cameras_.empty();
  for (Animation* a : animations_) a->Advance(dt, watched);
  std::erase_if(animations_, [](Animation* a) { return !a->isPlaying(); });
  for (ParticleSystem* p : particles_) p->Advance(dt);
  std::erase_if(particles_, [](ParticleSystem* p) { return !p->isPlaying(); });
}

void RenderSystem::SettleAnimations() {
  for (Animation* a : animations_) a->Settle();
}

// Only the settings go back to their defaults here; the component lists are left as they are.
void RenderSystem::SceneUnloading(Scene&) { settings_ = RenderSettingsState(); }

}  // namespace busway
