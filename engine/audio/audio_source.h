#pragma once
// AudioSource: plays a clip, and one-shot clips over it, on its object.
// Sources advance on unscaled time (sound goes on in slow motion and while the
// time scale is 0); AudioListener::set_pause freezes them instead. Disabling
// the source or deactivating its object stops it.

#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace busway {

// Which volume setting a source answers to besides its own: the player turns
// music and effects up and down separately.
enum class AudioGroup { Effects, Music, Count };

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // Copies the settings, not the playback.
  AudioSource(const AudioSource& other);

  const ClipPtr& clip() const { return clip_; }
  // A new clip stops the current one.
  void set_clip(ClipPtr clip);

  bool loop = false;
  bool mute = false;  // a muted source goes on playing, silently
  // Plays whenever the component is enabled (its object activated) with a clip.
  bool playOnAwake = true;
  // Plays on while the listener is paused (UI sounds over a paused game).
  bool ignoreListenerPause = false;
  AudioGroup group = AudioGroup::Effects;

  float volume() const { return volume_; }
  void set_volume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void set_pitch(float p);   // clamped to 0..3; 0 holds the clip still

  // Plays the clip from its start. Refused with a log line when there is no
  // clip or the source is not active and enabled.
  void Play();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once at volume x volumeScale, over whatever plays already.
  // At most kMaxOneShots at a time; a further one replaces the oldest.
  void PlayOneShot(ClipPtr clip, float volumeScale = 1.0f);

  // The clip or a one-shot is playing (a paused source is not).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip. Setting it seeks, clamped into the clip.
  float time() const;
  void set_time(float seconds);

  static constexpr int kMaxOneShots = 8;
  struct Voice {
    ClipPtr clip;
    double position = 0.0;  // in samples of the clip
    float volumeScale = 1.0f;
    uint32_t generation = 0;  // changes whenever the voice starts or seeks
    bool playing = false;
  };
  const Voice& mainVoice() const { return main_; }
  const std::array<Voice, kMaxOneShots>& oneShots() const { return oneShots_; }

  // Advances every voice by `dt` seconds; called by the audio system.
  void Advance(double dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* what) const;
  void Track();
  void Untrack();
  void Restart(Voice& voice);

  ClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool paused_ = false;
  bool tracked_ = false;
  uint32_t nextGeneration_ = 1;
  Voice main_;
  std::array<Voice, kMaxOneShots> oneShots_;
};

}  // namespace busway
