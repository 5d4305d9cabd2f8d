#pragma once
// AudioSystem: advances every enabled audio source by the frame's real step at
// the start of the frame, and at its end hands what plays to the mixer.

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace busway {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  static AudioSystem& Get() { return World::Get().System<AudioSystem>(); }
  AudioSystem();
  ~AudioSystem() override;

  bool paused() const { return paused_; }
  void set_paused(bool paused) { paused_ = paused; }
  float volume() const { return volume_; }
  void set_volume(float volume);
  float groupVolume(AudioGroup group) const { return groupVolumes_[Index(group)]; }
  void set_groupVolume(AudioGroup group, float volume);

  // Every voice playing now (main clips and one-shots), as the mixer gets it.
  const std::vector<VoiceState>& voices();
  // Kept alive by the app's sound callback even after this world is gone.
  const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }
  const std::vector<AudioSource*>& sources() const { return sources_; }

  void BeginFrame() override;
  void EndFrame() override;

  // Kept by the sources themselves.
  void Track(AudioSource* source);
  void Untrack(AudioSource* source);

 private:
  std::vector<AudioSource*> sources_;
  std::vector<VoiceState> voices_;
  std::shared_ptr<AudioMixer> mixer_;
  bool paused_ = false;
  float volume_ = 1.0f;
  static size_t Index(AudioGroup g) { return g < AudioGroup::Count ? static_cast<size_t>(g) : 0; }
  float groupVolumes_[static_cast<size_t>(AudioGroup::Count)] = {1.0f, 1.0f};
  bool warnedFull_ = false;
};

}  // namespace busway
