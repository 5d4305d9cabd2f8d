#pragma once
// AudioMixer: the seam between the game thread and the sound device. The audio
// system hands it the playing voices once a frame (Submit); the device callback
// asks it for samples (Mix) from its own thread. The mixer keeps its own read
// position per voice, so audio runs on smoothly between game frames; it takes
// the game's position again when a voice starts or seeks.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace busway {

// One sound playing, as the game sees it at the end of a frame.
struct VoiceState {
  uint64_t key = 0;         // stable for one voice of one source
  uint32_t generation = 0;  // changes when the voice restarts or seeks
  ClipPtr clip;
  double position = 0.0;  // in samples of the clip
  float gain = 1.0f;      // volume x mute x listener volume
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;    // holds its place, silent
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;
  AudioMixer();

  // Game thread. Voices past kMaxVoices are dropped.
  void Submit(const std::vector<VoiceState>& voices);
  // Any thread: writes `frames` frames of `channels` interleaved float samples
  // at `sampleRate`, each in -1..1. Bad arguments write nothing.
  void Mix(float* out, int frames, int channels = 2, int sampleRate = AudioClip::kDefaultFrequency);
  int voiceCount() const;

 private:
  struct Playing {
    VoiceState state;
    double cursor = 0.0;
    bool finished = false;
  };
  static void Skip(Playing& p, double samples, double length);

  mutable std::mutex mutex_;
  std::vector<Playing> playing_;
  std::vector<Playing> incoming_;  // reused by Submit
};

}  // namespace busway
