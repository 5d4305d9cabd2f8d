/*
 * Tracks what one source plays: a main voice and a fixed set of one-shot slots, each with its own
 * position and generation. Play and PlayOneShot start voices and register the source with
 * AudioSystem; Advance then moves the positions and ends voices that run out. Starts and seeks
 * take a new generation from one counter, which tells the mixer to drop its own cursor and use the
 * position given here.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace busway {
namespace {
std::string OwnerName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string("?"); }
}  // namespace

// Voices, pause and tracked_ keep their defaults. A copied tracked_ would make Track return early,
// leaving the new source unregistered.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      ignoreListenerPause(other.ignoreListenerPause),
      group(other.group),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

void AudioSource::set_clip(ClipPtr clip) {
  // Setting the same clip again does not interrupt it. A different one stops the main voice only;
  // one-shots play on.
  if (clip == clip_) return;
  main_.playing = false;
  main_.position = 0.0;
  main_.generation = nextGeneration_++;
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float v) {
  if (!std::isfinite(v)) {
    Log::Warning("AudioSource on \"" + OwnerName(*this) + "\": volume must be finite; it stays " +
                 std::to_string(volume_));
    return;
  }
  volume_ = Mathf::Clamp01(v);
}

void AudioSource::set_pitch(float p) {
  if (!std::isfinite(p)) {
    Log::Warning("AudioSource on \"" + OwnerName(*this) + "\": pitch must be finite; it stays " +
                 std::to_string(pitch_));
    return;
  }
  pitch_ = Mathf::Clamp(p, 0.0f, 3.0f);
}

bool AudioSource::CanPlay(const char* what) const {
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!isActiveAndEnabled() || !scene || !scene->isLoaded()) {
    Log::Warning(std::string("AudioSource.") + what + " on \"" + OwnerName(*this) +
                 "\": the source is disabled or its object inactive; nothing plays");
    return false;
  }
  return true;
}

// The counter is shared by all voices of the source, so a lower generation means an earlier start;
// PlayOneShot relies on this to find the oldest.
void AudioSource::Restart(Voice& voice) {
  voice.position = 0.0;
  voice.generation = nextGeneration_++;
  voice.playing = true;
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource.Play on \"" + OwnerName(*this) + "\": no clip to play");
    return;
  }
  if (!CanPlay("Play")) return;
  main_.clip = clip_;
  main_.volumeScale = 1.0f;
  Restart(main_);
  paused_ = false;
  Track();
}

void AudioSource::Stop() {
  main_.playing = false;
  main_.position = 0.0;
  main_.generation = nextGeneration_++;
  for (Voice& v : oneShots_) v.playing = false;
  paused_ = false;
}

void AudioSource::Pause() {
  // With nothing playing this does nothing, so no pause is left waiting for a later sound.
  if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource.PlayOneShot on \"" + OwnerName(*this) + "\": no clip given");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  // A free slot, else the one that started first.
  Voice* slot = &oneShots_[0];
  // With all eight slots busy at generations 5 to 12, the one holding 5 is cut off and reused.
  for (Voice& v : oneShots_) {
    if (!v.playing) {
      slot = &v;
      break;
    }
    if (v.generation < slot->generation) slot = &v;
  }
  slot->clip = std::move(clip);
  // A scale above 1 is kept; negative becomes 0 and non-finite becomes 1.
  slot->volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
  Restart(*slot);
  // The pause covers the whole source, so a new one-shot also resumes a paused main clip.
  paused_ = false;
  Track();
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (main_.playing) return true;
  for (const Voice& v : oneShots_) {
    if (v.playing) return true;
  }
  return false;
}

float AudioSource::time() const {
  return clip_ ? static_cast<float>(main_.position / clip_->frequency()) : 0.0f;
}

void AudioSource::set_time(float seconds) {
  if (!clip_ || !std::isfinite(seconds)) return;
  double position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length())) *
                    clip_->frequency();
  main_.clip = clip_;
  // Stops at the last sample: seeking to 5 s in a 44100-sample, one-second clip gives 44099, since
  // 44100 would already count as the end. An empty clip gives 0. The playing flag is untouched, so
  // seeking does not start a stopped source.
  main_.position = std::min(position, std::max(0.0, clip_->sampleCount() - 1.0));
  main_.generation = nextGeneration_++;
}

void AudioSource::Advance(double dt) {
  if (paused_) return;
  auto step = [&](Voice& v, bool loops) {
    if (!v.playing || !v.clip) return;
    const double length = v.clip->sampleCount();
    // At 44100 Hz and pitch 1.5, a dt of 0.02 s moves 1323 samples.
    v.position += dt * pitch_ * v.clip->frequency();
    if (v.position < length) return;
    // The length test keeps an empty looping clip from reaching fmod by zero, which gives NaN; it
    // ends instead.
    if (loops && length > 0.0) {
      v.position = std::fmod(v.position, length);
    } else {
      v.playing = false;
      v.position = 0.0;
    }
  };
  step(main_, loop);
  for (Voice& v : oneShots_) step(v, false);
}

// The flag makes repeated calls harmless, as OnEnable and each start call this.
void AudioSource::Track() {
  if (tracked_) return;
  AudioSystem::Get().Track(this);
  tracked_ = true;
}

void AudioSource::Untrack() {
  if (!tracked_) return;
  AudioSystem::Get().Untrack(this);
  tracked_ = false;
}

void AudioSource::OnEnable() {
  Track();
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Untrack();
}

// Does nothing if OnDisable has already unregistered the source.
void AudioSource::OnDestroy() { Untrack(); }

}  // namespace busway
