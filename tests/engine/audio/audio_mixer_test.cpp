/*
 * Plays small hand-made clips through a mixer and reads the output buffer sample by sample. A test
 * submits a list of voices as the game's frame would, then calls Mix as the sound device would.
 * Between calls the mixer keeps its own place for a voice, tied to its key and generation, so the
 * numbers expected late in a test count the frames mixed earlier in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/audio.h"

namespace busway {
namespace {

// Sample i holds i / n, so a mixed value tells where the voice was read.
ClipPtr Ramp(int n) {
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = static_cast<float>(i) / n;
  return AudioClip::Create("ramp", std::move(s));
}

// The generation is fixed at 1, so submitting the same key again means the same voice still
// playing; a test that wants a restart changes it by hand.
VoiceState Voice(ClipPtr clip, uint64_t key, double position = 0, float gain = 1, bool loop = false) {
  VoiceState v;
  v.key = key;
  v.generation = 1;
  v.clip = std::move(clip);
  v.position = position;
  v.gain = gain;
  v.loop = loop;
  return v;
}

TEST(AudioMixerTest, OutputStaysWithinFullScale) {
  ClipPtr loud = AudioClip::Create("loud", std::vector<float>(1000, 1.0f));
  ClipPtr low = AudioClip::Create("low", std::vector<float>(1000, -1.0f));
  std::vector<VoiceState> voices;
  // i % 3 is zero for 0, 3 and so on up to 18, so seven voices play -1 and thirteen play 1: the
  // sum is 6, well past full scale.
  for (int i = 0; i < 20; ++i) voices.push_back(Voice(i % 3 ? loud : low, i, 0, 1, true));
  AudioMixer mixer;
  mixer.Submit(voices);
  // Filled with 99 so that a sample Mix left unwritten fails the bounds below.
  std::vector<float> out(512 * 2, 99.0f);
  mixer.Mix(out.data(), 512, 2);
  for (float s : out) {
    EXPECT_GE(s, -1.0f);
    EXPECT_LE(s, 1.0f);
  }
  EXPECT_EQ(out[0], 1.0f) << "thirteen loud voices against seven: clipped, not wrapped";
}

TEST(AudioMixerTest, MixesGainAcrossChannelsAndKeepsItsOwnPlace) {
  AudioMixer mixer;
  ClipPtr ramp = Ramp(1000);
  std::vector<VoiceState> voices = {Voice(ramp, 7, 100, 0.5f)};
  mixer.Submit(voices);
  std::vector<float> out(10 * 2);
  mixer.Mix(out.data(), 10, 2);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.1f);
  EXPECT_FLOAT_EQ(out[1], out[0]) << "mono on both channels";
  // Channels are interleaved, so index 18 is the left side of frame 9, which reads ramp sample
  // 109.
  EXPECT_FLOAT_EQ(out[18], 0.5f * 0.109f);

  // The game's next frame reports a position of its own; the device carries on
  // from where it was, with no jump.
  voices[0].position = 400;
  mixer.Submit(voices);
  mixer.Mix(out.data(), 1, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.110f);

  // A restart is a new generation: the game's position counts again.
  voices[0].generation = 2;
  mixer.Submit(voices);
  mixer.Mix(out.data(), 1, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.4f);
}

TEST(AudioMixerTest, ResamplesFollowsPitchAndEndsClips) {
  AudioMixer mixer;
  ClipPtr ramp = Ramp(100);
  VoiceState v = Voice(ramp, 1);
  v.pitch = 2.0f;
  mixer.Submit({v});
  std::vector<float> out(100, 1.0f);
  // Pitch 2 times 44100 / 22050 is a step of 4: frame 24 reads sample 96, and frame 25 would read
  // 100, one past the end.
  mixer.Mix(out.data(), 100, 1, 22050);  // half the clip's rate: four clip samples a frame
  EXPECT_FLOAT_EQ(out[1], 0.04f);
  EXPECT_FLOAT_EQ(out[24], 0.96f);
  EXPECT_EQ(out[25], 0.0f) << "a clip that is not looped ends in silence";
  mixer.Mix(out.data(), 10, 1, 22050);
  EXPECT_EQ(out[0], 0.0f) << "and stays over";
}

TEST(AudioMixerTest, PausedVoicesAndBadRequestsAreSilent) {
  AudioMixer mixer;
  VoiceState v = Voice(Ramp(100), 1, 50);
  v.paused = true;
  mixer.Submit({v});
  std::vector<float> out(8, 1.0f);
  mixer.Mix(out.data(), 8, 1);
  EXPECT_EQ(out, std::vector<float>(8, 0.0f));
  v.paused = false;
  mixer.Submit({v});
  mixer.Mix(out.data(), 1, 1);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "a paused voice kept its place";

  // With no channels, a negative frame count or no buffer, Mix returns without writing; a paused
  // voice, by contrast, gets zeros written.
  std::vector<float> untouched(4, 3.0f);
  mixer.Mix(untouched.data(), 4, 0);
  mixer.Mix(untouched.data(), -1, 1);
  mixer.Mix(nullptr, 4, 1);
  EXPECT_EQ(untouched, std::vector<float>(4, 3.0f));
}

TEST(AudioMixerTest, DeviceThreadMixesWhileTheGameSubmits) {
  AudioMixer mixer;
  ClipPtr clip = AudioClip::Create("tone", std::vector<float>(4410, 0.8f));
  // A plain bool will do: only the device thread writes it, and this thread reads it after the
  // join.
  bool bounded = true;
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    for (int i = 0; i < 300; ++i) {
      mixer.Mix(out.data(), 256, 2);
      for (float s : out) bounded = bounded && s >= -1.0f && s <= 1.0f;
    }
  });
  for (int i = 0; i < 300; ++i) {
    std::vector<VoiceState> voices;
    // Zero to four voices, so keys come and go between mixes; four at 0.8 can sum to 3.2 and need
    // the clipping too.
    for (int k = 0; k < i % 5; ++k) voices.push_back(Voice(clip, k, i, 1.0f, true));
    mixer.Submit(voices);
  }
  device.join();
  EXPECT_TRUE(bounded);
}

TEST(AudioMixerTest, ADeferredClipIsMadeOnAWorkerAtItsFirstMixAndComesInOnTime) {
  // Atomic because the clip is made on a worker thread.
  static std::atomic<int> made{0};
  ClipPtr clip = AudioClip::Deferred("later", 4000, [] {
    ++made;
    return std::vector<float>(4000, 0.5f);
  });
  AudioMixer mixer;
  mixer.Submit({Voice(clip, 1)});
  std::vector<float> out(1000 * 2);
  mixer.Mix(out.data(), 1000);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f) << "silent while it is made";
  for (int i = 0; i < 500 && !clip->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(clip->ready());
  mixer.Mix(out.data(), 1000);
  EXPECT_FLOAT_EQ(out[0], 0.5f) << "in where the voice has got to";
  mixer.Mix(out.data(), 1000);
  // The silent mix already moved the voice on to 1000, so the three mixes after it cover 1000 to
  // 3999, and the last frame here is sample 3999.
  mixer.Mix(out.data(), 1000);
  EXPECT_EQ(out[2 * 999], 0.5f);
  mixer.Mix(out.data(), 1000);
  EXPECT_EQ(out[0], 0.0f) << "over after its 4000 samples, the silent ones counted";
  EXPECT_EQ(made.load(), 1);
}

}  // namespace
}  // namespace busway
