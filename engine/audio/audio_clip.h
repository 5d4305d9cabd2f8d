#pragma once
// AudioClip: mono float samples in -1..1 at a sample rate. Clips never change
// once made, so the mixer thread may read them while the game holds them.

#include <memory>
#include <string>
#include <vector>

namespace busway {

class AudioClip {
 public:
  static constexpr int kDefaultFrequency = 44100;

  // Samples outside -1..1 are clamped; a rate that is not positive is
  // refused with a log line and the default rate used.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int frequency = kDefaultFrequency);
  // From 16-bit samples, full scale mapping to -1..1.
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples,
                                                    int frequency = kDefaultFrequency);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return 1; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(frequency_); }
  const std::vector<float>& samples() const { return samples_; }
  // Linear interpolation at a fractional sample position; `loop` wraps past the end
  // back to the start, otherwise positions outside the clip are silent.
  float SampleAt(double position, bool loop) const;

  AudioClip(std::string name, std::vector<float> samples, int frequency);

 private:
  std::string name_;
  std::vector<float> samples_;
  int frequency_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace busway
