#pragma once
// ParticleSystem: an effect that plays for a while (sparks, confetti at the
// finish). The app draws its particles from the settings and the play time;
// the engine keeps when it plays. Play time runs on scaled time.

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace busway {

class ParticleSystem : public Component {
 public:
  // A non-looping effect stops by itself after `duration` seconds.
  float duration = 5.0f;
  bool loop = true;
  // Plays whenever the component is enabled (its object activated).
  bool playOnAwake = true;

  // What the app draws.
  Color startColor = Color::white();
  float startSize = 0.2f;
  float startSpeed = 5.0f;
  float startLifetime = 1.0f;
  float emissionRate = 30.0f;  // particles a second
  int maxParticles = 200;

  // Starts from the beginning, unless already playing. Logged and refused on an
  // inactive or disabled component.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  // Particles alive at the current play time, as the app should draw them.
  int particleCount() const;

  // Called by the render system.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace busway
