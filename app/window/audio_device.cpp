#include "app/window/audio_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace busway {
namespace {

// The sound libraries below SDL (ALSA above all) print their own complaints
// straight to standard error while a device is looked for, eight lines on a
// machine without a sound card. SDL reports the failure that matters through
// SDL_GetError, which goes to the log; the library's chatter is kept off the
// player's console while the device is opened and closed.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};


}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {
  if (!mixer_) return;
  std::string error = Open();
  // Said once the console is back, so the player hears why there is no sound.
  if (!error.empty()) Log::Warning("No sound: " + error);
}

std::string AudioDevice::Open() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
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
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  channels_ = have.channels;
  frequency_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return "";
}

AudioDevice::~AudioDevice() {
  if (!device_) return;
  QuietStderr quiet;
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
