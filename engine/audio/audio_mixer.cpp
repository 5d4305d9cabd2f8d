/*
 * Mixes the current voices into one interleaved buffer. Submit replaces the whole voice list and
 * Mix advances each voice's cursor, counted in clip samples, with one mutex guarding both. A voice
 * keeps its cursor between submissions while its key and generation match; otherwise it starts
 * from the submitted position.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace busway {

AudioMixer::AudioMixer() {
  // Submit swaps the two lists, so both get full capacity and neither has to grow under the lock.
  playing_.reserve(kMaxVoices);
  incoming_.reserve(kMaxVoices);
}

void AudioMixer::Submit(const std::vector<VoiceState>& voices) {
  std::lock_guard lock(mutex_);
  incoming_.clear();
  for (const VoiceState& v : voices) {
    if (incoming_.size() >= static_cast<size_t>(kMaxVoices)) break;
    Playing& p = incoming_.emplace_back();
    p.state = v;
    p.cursor = v.position;
    // The same voice, neither restarted nor moved: keep the device's own place.
    for (const Playing& old : playing_) {
      if (old.state.key == v.key && old.state.generation == v.generation) {
        p.cursor = old.cursor;
        p.finished = old.finished;
        break;
      }
    }
  }
  std::swap(playing_, incoming_);
  incoming_.clear();  // drops the clips no voice plays any more
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
  if (!out || frames <= 0 || channels <= 0 || channels > 8 || sampleRate <= 0) return;
  const size_t total = static_cast<size_t>(frames) * channels;
  std::fill(out, out + total, 0.0f);
  std::lock_guard lock(mutex_);
  for (Playing& p : playing_) {
    const VoiceState& v = p.state;
    // An empty clip must be skipped, since fmod by a zero length gives NaN.
    if (p.finished || v.paused || !v.clip || v.clip->sampleCount() == 0) continue;
    const double length = v.clip->sampleCount();
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device at pitch 1 steps 0.5.
    const double step = static_cast<double>(v.clip->frequency()) / sampleRate * v.pitch;
    if (!v.clip->ready()) {
      // Made on a worker meanwhile; the voice keeps time in silence, so it
      // comes in where the game has it.
      v.clip->Prepare();
      Skip(p, frames * step, length);
      continue;
    }
    for (int f = 0; f < frames; ++f) {
      float s = v.clip->SampleAt(p.cursor, v.loop) * v.gain;
      for (int c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] += s;
      p.cursor += step;
      if (p.cursor >= length) {
        if (!v.loop) {
          p.finished = true;
          break;
        }
        // Keeps the overshoot so the loop stays in time: 100.5 in a 100-sample clip goes on at
        // 0.5.
        p.cursor = std::fmod(p.cursor, length);
      }
    }
  }
  // Clamped only after summing, as two voices at 0.8 reach 1.6.
  for (size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Skip(Playing& p, double samples, double length) {
  p.cursor += samples;
  if (p.cursor < length) return;
  if (p.state.loop) {
    p.cursor = std::fmod(p.cursor, length);
  } else {
    p.finished = true;
  }
}

int AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(playing_.size());
}

}  // namespace busway
