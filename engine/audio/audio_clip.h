#pragma once
// AudioClip: mono float samples in -1..1 at a sample rate. Clips never change
// once made, so the mixer thread may read them while the game holds them.
// A deferred clip knows its length up front and makes its samples only when
// they are first wanted: a headless run, which no device listens to, never
// pays for sounds nobody hears.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace busway {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  static constexpr int kDefaultFrequency = 44100;

  // Samples outside -1..1 are clamped; a rate that is not positive is
  // refused with a log line and the default rate used.
  static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                 int frequency = kDefaultFrequency);
  // From 16-bit samples, full scale mapping to -1..1.
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, const std::vector<int16_t>& samples,
                                                    int frequency = kDefaultFrequency);
  // `make` runs at most once, on whichever thread first wants the samples; a
  // result of another length than `sampleCount` is logged and cut or padded
  // with silence, so the length the game has played by stays true.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleCount,
                                                   std::function<std::vector<float>()> make,
                                                   int frequency = kDefaultFrequency);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return 1; }
  int sampleCount() const { return sampleCount_; }
  float length() const { return static_cast<float>(sampleCount_) / static_cast<float>(frequency_); }
  // Makes a deferred clip's samples first (on this thread, or waiting for the
  // worker that is making them).
  const std::vector<float>& samples() const;
  // Whether the samples are made: the mixer reads a clip only then.
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Starts making the samples on a worker thread, unless they are made or under way.
  void Prepare() const;
  // Linear interpolation at a fractional sample position; `loop` wraps past the end
  // back to the start, otherwise positions outside the clip are silent.
  float SampleAt(double position, bool loop) const;

  AudioClip(std::string name, std::vector<float> samples, int frequency);
  AudioClip(std::string name, int sampleCount, std::function<std::vector<float>()> make, int frequency);

 private:
  void Make() const;

  std::string name_;
  int sampleCount_;
  int frequency_;
  std::function<std::vector<float>()> make_;
  mutable std::vector<float> samples_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{false};
  mutable std::atomic<bool> preparing_{false};
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace busway
