/*
 * Builds sound clips whose samples are either given at once or made by a callback when first
 * needed. Create and Deferred check the rate, and both clean the samples to finite values in
 * -1..1, Deferred only once they are made. Made samples are published through ready_ and not
 * written again. SampleAt goes through samples(), so it can block while a clip is being made; a
 * caller that must not wait tests ready() and calls Prepare instead.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/log.h"

namespace busway {

namespace {
// The rate divides in length(), so zero must not get through.
int CheckedFrequency(const std::string& name, int frequency) {
  if (frequency > 0) return frequency;
  Log::Error("Audio clip \"" + name + "\": sample rate " + std::to_string(frequency) + " is not positive; using " +
             std::to_string(AudioClip::kDefaultFrequency));
  return AudioClip::kDefaultFrequency;
}

// The finite test comes first because clamp would pass NaN through; infinities become silence too,
// not full scale.
void Clean(std::vector<float>& samples) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

// Members initialise in declaration order, so sampleCount_ reads the size before samples_ takes
// the vector.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)),
      sampleCount_(static_cast<int>(samples.size())),
      frequency_(frequency),
      samples_(std::move(samples)),
      ready_(true) {}

AudioClip::AudioClip(std::string name, int sampleCount, std::function<std::vector<float>()> make, int frequency)
    : name_(std::move(name)), sampleCount_(std::max(sampleCount, 0)), frequency_(frequency), make_(std::move(make)) {}

ClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
  frequency = CheckedFrequency(name, frequency);
  Clean(samples);
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

ClipPtr AudioClip::Deferred(std::string name, int sampleCount, std::function<std::vector<float>()> make,
                            int frequency) {
  frequency = CheckedFrequency(name, frequency);
  return std::make_shared<const AudioClip>(std::move(name), sampleCount, std::move(make), frequency);
}

void AudioClip::Make() const {
  if (ready()) return;
  std::call_once(made_, [this] {
    std::vector<float> made = make_ ? make_() : std::vector<float>();
    if (made.size() != static_cast<size_t>(sampleCount_)) {
      Log::Error("Audio clip \"" + name_ + "\": made " + std::to_string(made.size()) + " samples, not " +
                 std::to_string(sampleCount_) + "; fitted to its length");
      made.resize(static_cast<size_t>(sampleCount_), 0.0f);
    }
    Clean(made);
    samples_ = std::move(made);
    // Pairs with the acquire load in ready(): a thread that sees true also sees the filled
    // samples_, so this store must come last.
    ready_.store(true, std::memory_order_release);
  });
}

const std::vector<float>& AudioClip::samples() const {
  Make();
  return samples_;
}

void AudioClip::Prepare() const {
  if (ready() || preparing_.exchange(true)) return;
  // The worker holds the clip, so whoever lets go of it first, it stays whole.
  std::thread([clip = shared_from_this()] { clip->Make(); }).detach();
}

ClipPtr AudioClip::FromInt16(std::string name, const std::vector<int16_t>& samples, int frequency) {
  std::vector<float> f(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return Create(std::move(name), std::move(f), frequency);
}

float AudioClip::SampleAt(double position, bool loop) const {
  const std::vector<float>& s = samples();
  const double n = static_cast<double>(s.size());
  if (s.empty() || !std::isfinite(position)) return 0.0f;
  if (loop) {
    position = std::fmod(position, n);
    // With 4 samples, -0.5 becomes 3.5, halfway from the last sample to the first. A tiny negative
    // can round to exactly 4, hence the index cap below.
    if (position < 0.0) position += n;
  } else if (position < 0.0 || position >= n) {
    return 0.0f;
  }
  size_t i0 = static_cast<size_t>(position);
  if (i0 >= s.size()) i0 = s.size() - 1;  // fmod rounding at the very end
  size_t i1 = i0 + 1;
  float next = i1 < s.size() ? s[i1] : (loop ? s[0] : 0.0f);
  float frac = static_cast<float>(position - static_cast<double>(i0));
  return s[i0] + (next - s[i0]) * frac;
}

}  // namespace busway
