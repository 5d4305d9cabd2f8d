/*
 * Tracked sources pass through two calls a frame: BeginFrame moves their voices on by the unscaled
 * step, and EndFrame flattens what is playing into a list of VoiceState for the mixer. Listener
 * volume, group volume and pause are folded in while that list is built, so a change is heard from
 * the next Submit. The list is one reused member, so the reference voices() returns shows new
 * contents after its next call.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace busway {
namespace {
// Keys: the source's id and the voice's slot (0 the clip, 1.. the one-shots).
uint64_t VoiceKey(const AudioSource& s, int slot) { return s.instanceId() * (AudioSource::kMaxOneShots + 1) + slot; }
}  // namespace

AudioSystem::AudioSystem() : EngineSystem(kBeginFrame | kEndFrame), mixer_(std::make_shared<AudioMixer>()) { voices_.reserve(AudioMixer::kMaxVoices); }

AudioSystem::~AudioSystem() {
  // The device may outlive the world: leave it silence, not the last frame.
  voices_.clear();
  mixer_->Submit(voices_);
}

void AudioSystem::set_groupVolume(AudioGroup group, float volume) {
  // std::clamp lets NaN through, so it is turned away first; a group past the end would be mapped
  // to slot 0 by Index and change that group's volume.
  if (!std::isfinite(volume) || group >= AudioGroup::Count) {
    Log::Warning("AudioListener group volume must be finite; it stays");
    return;
  }
  groupVolumes_[Index(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::set_volume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Warning("AudioListener.volume must be finite; it stays " + std::to_string(volume_));
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Holds a bare pointer, so a source must be untracked before it dies; a duplicate would advance
// twice a frame.
void AudioSystem::Track(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it != sources_.end()) sources_.erase(it);
}

void AudioSystem::BeginFrame() {
  double dt = World::Get().time().unscaledDeltaTime;
  // Written as a negation so that a NaN step is skipped along with zero and negative ones.
  if (!(dt > 0.0)) return;
  for (AudioSource* s : sources_) {
    if (!paused_ || s->ignoreListenerPause) s->Advance(dt);
  }
}

void AudioSystem::EndFrame() { mixer_->Submit(voices()); }

const std::vector<VoiceState>& AudioSystem::voices() {
  voices_.clear();
  auto add = [&](const AudioSource& s, const AudioSource::Voice& v, int slot) {
    if (!v.playing || !v.clip) return;
    // Sources tracked first win the places, and within a source the main clip goes before its
    // one-shots. The warning is given once per system.
    if (voices_.size() >= static_cast<size_t>(AudioMixer::kMaxVoices)) {
      if (!warnedFull_) Log::Warning("Audio: more than 64 sounds at once; the rest are not heard");
      warnedFull_ = true;
      return;
    }
    VoiceState& out = voices_.emplace_back();
    out.key = VoiceKey(s, slot);
    out.generation = v.generation;
    out.clip = v.clip;
    out.position = v.position;
    // Volume 0.5, scale 1, listener 0.8 and group 0.5 give 0.2. A muted voice stays in the list at
    // gain 0 and still takes a place.
    out.gain = s.mute ? 0.0f : s.volume() * v.volumeScale * volume_ * groupVolume(s.group);
    out.pitch = s.pitch();
    out.loop = slot == 0 && s.loop;
    out.paused = s.isPaused() || (paused_ && !s.ignoreListenerPause);
  };
  for (const AudioSource* s : sources_) {
    add(*s, s->mainVoice(), 0);
    for (int i = 0; i < AudioSource::kMaxOneShots; ++i) add(*s, s->oneShots()[i], i + 1);
  }
  return voices_;
}

}  // namespace busway
