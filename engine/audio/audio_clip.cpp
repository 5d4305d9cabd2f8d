/*
 * Builds immutable shared clips from raw samples and reads them back at fractional positions.
 * FromInt16 only scales its input and passes it to Create, which repairs the rate and the samples
 * before storing them. The constructor checks nothing, so a clip made directly with it skips those
 * repairs.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace busway {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), frequency_(frequency) {}

ClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  if (frequency <= 0) {
    Log::Error("Audio clip \"" + name + "\": sample rate " + std::to_string(frequency) +
               " is not positive; using " + std::to_string(kDefaultFrequency));
    frequency = kDefaultFrequency;
  }
  // A NaN passes through clamp unchanged and would spoil every sum it is mixed into, so non-finite
  // samples become silence.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

ClipPtr AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency) {
  std::vector<float> f(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return Create(std::move(name), std::move(f), frequency);
}

float AudioClip::SampleAt(double position, bool loop) const {
  const double n = static_cast<double>(samples_.size());
  if (samples_.empty() || !std::isfinite(position)) return 0.0f;
  if (loop) {
    // fmod keeps the sign: with n = 100, position -30 stays -30 and the next line makes it 70.
    position = std::fmod(position, n);
    if (position < 0.0) position += n;
  } else if (position < 0.0 || position >= n) {
    return 0.0f;
  }
  size_t i0 = static_cast<size_t>(position);
  if (i0 >= samples_.size()) i0 = samples_.size() - 1;  // fmod rounding at the very end
  size_t i1 = i0 + 1;
  // The last sample blends into the first when looping, else towards silence.
  float next = i1 < samples_.size() ? samples_[i1] : (loop ? samples_[0] : 0.0f);
  float frac = static_cast<float>(position - static_cast<double>(i0));
  return samples_[i0] + (next - samples_[i0]) * frac;
}

}  // namespace busway
