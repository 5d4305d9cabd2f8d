/*
 * An effect is just a playing flag and a clock; no particle is simulated, and the count is worked
 * out from the clock on request. Play joins the render system's list, whose frame step calls
 * Advance and then drops effects whose flag has cleared.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace busway {

void ParticleSystem::Play() {
  if (!RenderSystem::Live(*this)) {
    Log::Warning("ParticleSystem on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "\" is inactive or disabled; it cannot play");
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  RenderSystem::Track(RenderSystem::Get().particleList(), this);
}

void ParticleSystem::Stop() {
  playing_ = false;
  if (gameObject()) RenderSystem::Untrack(RenderSystem::Get().particleList(), this);
}

int ParticleSystem::particleCount() const {
  if (!playing_) return 0;
  // Particles emitted over the last lifetime are still alive.
  float window = std::min(time_, startLifetime);
  // With the default rate of 30 and lifetime of 1, half a second gives 15 particles, and from one
  // second on it stays at 30.
  int count = static_cast<int>(std::floor(window * emissionRate));
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  return std::clamp(count, 0, std::max(maxParticles, 0));
}

void ParticleSystem::Advance(float dt) {
  // One NaN added to time_ would stay there until the next Play.
  if (!playing_ || !std::isfinite(dt)) return;
  time_ += dt;
  // Leaves the system's list after its walk; see RenderSystem::Tweens.
  if (!loop && time_ >= duration) playing_ = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::OnDestroy() { RenderSystem::Untrack(RenderSystem::Get().particleList(), this); }

}  // namespace busway
