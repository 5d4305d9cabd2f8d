#pragma once
// The sound card: an SDL audio device (44100 Hz, stereo, float samples) whose
// callback asks the engine's mixer for samples from the device's thread. It
// holds the mixer itself, so the callback never outlives what it reads.
// Without a sound device the game runs silent, with one warning in the log
// (which a window's console shows).

#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace busway {

class AudioMixer;

class AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 2;

  explicit AudioDevice(std::shared_ptr<AudioMixer> mixer);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open() const { return device_ != 0; }

 private:
  // Empty when the device is open; otherwise why not.
  std::string Open();
  static void Callback(void* self, Uint8* stream, int bytes);

  std::shared_ptr<AudioMixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = kChannels, frequency_ = kFrequency;
};

}  // namespace busway
