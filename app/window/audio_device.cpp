#include "app/window/audio_device.h"

#include <cstring>
#include <iostream>

#include "engine/audio/audio_mixer.h"

namespace busway {

AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {
  if (!mixer_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "busway: no sound (" << SDL_GetError() << ")\n";
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;  // about 23 ms: short enough for button clicks, long enough not to starve
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // The mixer writes any rate and channel count, so take what the device prefers, but float only.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!device_) {
    std::cerr << "busway: no sound (" << SDL_GetError() << ")\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  channels_ = have.channels;
  frequency_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  // Closing waits for a running callback, so the mixer is not read after this.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  std::memset(stream, 0, static_cast<size_t>(bytes));
  int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
  device->mixer_->Mix(reinterpret_cast<float*>(stream), frames, device->channels_, device->frequency_);
}

}  // namespace busway
