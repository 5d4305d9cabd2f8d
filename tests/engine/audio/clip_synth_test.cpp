/*
 * Checks the sounds the clip library makes against a table of names and lengths, and the clip type
 * that holds their samples. The table drives two tests: one measures length and loudness, the
 * other looks at the seam of the looping clips. The rest pin down caching, clips whose samples are
 * made only on demand, and how samples are cleaned, fitted and read between two positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

struct Expected {
  const char* name;
  float seconds;
  bool loops;
};
// The library must have as many names as this table has rows, so a clip added there needs a row
// here. The loops column is not compared with the library; it only picks the clips for the seam
// test.
constexpr Expected kClips[] = {
    {"click", 0.05f, false},        {"reverse_beep", 1.0f, true},    {"level_success", 1.6f, false},
    {"level_fail", 1.4f, false},    {"level_fail2", 1.0f, false},    {"level_up", 0.8f, false},
    {"reward", 0.4f, false},        {"whoosh", 0.5f, false},         {"horn", 0.6f, false},
    {"crash", 0.8f, false},         {"growl", 0.7f, false},          {"yelp", 0.35f, false},
    {"gulp", 0.5f, false},          {"bark", 0.5f, false},           {"steps_walk", 1.0f, true},
    {"steps_run", 0.6f, true},      {"jump", 0.4f, false},           {"howl", 1.2f, false},
    {"sting", 2.0f, false},         {"rain", 4.0f, true},            {"engine", 1.0f, true},
    {"menu_music", 8.0f, true},     {"gameplay_music", 6.0f, true},
};

// Summed in double, so that a long clip of small samples loses little to rounding. An empty clip
// gives 0 / 0, and the NaN fails the comparison it is used in.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / s.size()));
}

TEST_F(EngineTest, EveryClipSoundsForItsLengthWithinFullScale) {
  ASSERT_EQ(ClipLibrary::Names().size(), std::size(kClips));
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    ClipPtr clip = ClipLibrary::Get(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->frequency(), 44100);
    // The tolerance is one sample at 44100 a second.
    EXPECT_NEAR(clip->length(), e.seconds, 1.0f / 44100);
    EXPECT_GT(Rms(clip->samples()), 0.02f) << "audible";
    float peak = 0;
    for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f);
  }
  // Looked for after the loop, once the samples of every clip have been asked for: the message is
  // logged when samples are made in the wrong number.
  EXPECT_FALSE(Logged("fitted to its length")) << "every clip is as long as the library says";
}

TEST(ClipSynthTest, LoopsJoinWithoutAStep) {
  for (const Expected& e : kClips) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    // The reference outlives the pointer Get returned, so it is good only while the library itself
    // holds on to the clip.
    const std::vector<float>& s = ClipLibrary::Get(e.name)->samples();
    // The jump from the last sample back to the first must look like any other
    // step inside the clip, and for tonal loops be next to nothing.
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // A clip of 0, 0.1, 0.2 would fail here: its steps are 0.1 but the way back to the start is
    // 0.2. Rain has to pass this bound only, not the tighter one below.
    float wrap = std::fabs(s.front() - s.back());
    EXPECT_LE(wrap, largestStep);
    if (std::string(e.name) != "rain") {
      EXPECT_LT(wrap, 0.02f);
    }
  }
}

TEST(ClipSynthTest, TheTwoMusicLoopsDiffer) {
  ClipPtr menu = ClipLibrary::Get("menu_music");
  ClipPtr game = ClipLibrary::Get("gameplay_music");
  // The loops last 8 and 6 seconds, so the mean difference is taken over the shorter one, 264600
  // samples.
  size_t n = std::min(menu->samples().size(), game->samples().size());
  double diff = 0;
  for (size_t i = 0; i < n; ++i) diff += std::fabs(menu->samples()[i] - game->samples()[i]);
  EXPECT_GT(diff / n, 0.05);
}

TEST_F(EngineTest, LibraryCachesClipsAndLogsUnknownNames) {
  ClipPtr a = ClipLibrary::Get("horn");
  EXPECT_EQ(ClipLibrary::Get("horn"), a) << "made once";
  // Names are matched by exact case, and an unknown one gives null and a log line.
  EXPECT_EQ(ClipLibrary::Get("Horn"), nullptr);
  EXPECT_TRUE(Logged("ClipLibrary: no clip named \"Horn\""));
}

TEST_F(EngineTest, ADeferredClipPlaysByItsLengthAndIsMadeOnlyWhenItsSamplesAreWanted) {
  static int made = 0;
  ClipPtr clip = AudioClip::Deferred("later", 22050, [] {
    ++made;
    return std::vector<float>{2.0f, 0.25f};  // short, and out of range
  });
  EmptyScene();
  auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
  source->set_clip(clip);
  source->Play();
  // 22050 samples are half a second: still playing at 0.4, over at 0.6. The source goes by the
  // promised length, as no samples exist yet.
  RunFor(0.4);
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.2);
  EXPECT_FALSE(source->isPlaying()) << "over after its half second";
  EXPECT_EQ(made, 0) << "nothing listens to a headless world";
  EXPECT_FALSE(clip->ready());

  // Asking for the samples makes them there and then. The two made are clamped to 1 and 0.25, and
  // zeros fill the rest up to 22050.
  ASSERT_EQ(clip->samples().size(), 22050u);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->samples()[0], 1.0f);
  EXPECT_EQ(clip->samples()[22049], 0.0f);
  EXPECT_TRUE(Logged("Audio clip \"later\": made 2 samples, not 22050; fitted to its length"));
  clip->samples();
  EXPECT_EQ(made, 1);
}

TEST_F(EngineTest, ClipsAreCleanedAndInterpolated) {
  ClipPtr clip = AudioClip::Create("odd", {0.0f, 2.0f, NAN, -0.5f}, -5);
  EXPECT_TRUE(Logged("sample rate -5 is not positive"));
  EXPECT_EQ(clip->frequency(), 44100);
  // Too loud is clamped to 1, NaN becomes 0, and the bad rate fell back to 44100.
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.0f, 1.0f, 0.0f, -0.5f}));
  // Halfway between samples 0 and 1, so (0 + 1) / 2. At 3.5 it is (-0.5 + 0) / 2 either way, since
  // both the silence past the end and the first sample are 0; 4.5 in a loop wraps to 0.5.
  EXPECT_FLOAT_EQ(clip->SampleAt(0.5, false), 0.5f);
  EXPECT_FLOAT_EQ(clip->SampleAt(3.5, false), -0.25f) << "fades to silence past the end";
  EXPECT_FLOAT_EQ(clip->SampleAt(3.5, true), -0.25f) << "or back to the first sample";
  EXPECT_FLOAT_EQ(clip->SampleAt(4.5, true), 0.5f);
  EXPECT_EQ(clip->SampleAt(-1, false), 0.0f);
  ClipPtr pcm = AudioClip::FromInt16("pcm", {-32768, 16384});
  // Divided by 32768, so the lowest value gives exactly -1.
  EXPECT_EQ(pcm->samples(), (std::vector<float>{-1.0f, 0.5f}));
}

}  // namespace
}  // namespace busway
