/*
 * Plays AudioSource components in a running world and checks their state, their time and the
 * voices that AudioSystem lists for them. The fixture starts from an empty scene with one source,
 * on an object named Sound, holding a half-second clip. Tests advance the world with RunFor or
 * Frames and then compare play time in seconds, or read a voice's gain, position and paused flag.
 * No sound device is involved.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

// Half a second of a steady level: long enough to watch it run out.
ClipPtr HalfSecond(float level = 0.5f) {
  // Half the default rate in samples lasts 0.5 s, the length that the end, wrap and seek checks
  // rely on.
  return AudioClip::Create("steady", std::vector<float>(AudioClip::kDefaultFrequency / 2, level));
}

class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
    source = GameObject::Create("Sound")->AddComponent<AudioSource>();
    source->set_clip(HalfSecond());
  }
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEnd) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.25);
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
  // 0.25 + 0.3 = 0.55 s runs past the end. The time then goes back to 0 and does not stay at 0.5.
  RunFor(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_TRUE(AudioSystem::Get().voices().empty());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAround) {
  source->loop = true;
  source->Play();
  RunFor(0.6);
  EXPECT_TRUE(source->isPlaying());
  // 0.6 s into a 0.5 s loop is 0.1 s into its second pass.
  EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
  Time::set_timeScale(0.0);
  source->Play();
  RunFor(0.2);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, ListenerPauseFreezesSourcesThatDoNotIgnoreIt) {
  auto* ui = GameObject::Create("UiSound")->AddComponent<AudioSource>();
  // The second call makes a clip of its own, so comparing clip pointers below tells the two voices
  // apart.
  ui->set_clip(HalfSecond());
  ui->ignoreListenerPause = true;
  source->Play();
  ui->Play();
  RunFor(0.1);
  AudioListener::set_pause(true);
  RunFor(0.2);
  EXPECT_NEAR(source->time(), 0.1f, 1e-3f) << "paused game sound holds its place";
  EXPECT_NEAR(ui->time(), 0.3f, 1e-3f);
  for (const VoiceState& v : AudioSystem::Get().voices()) {
    EXPECT_EQ(v.paused, v.clip == source->clip()) << "the mixer holds the paused voice too";
  }
  AudioListener::set_pause(false);
  RunFor(0.1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseStopAndSeek) {
  source->Play();
  RunFor(0.1);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  RunFor(0.1);
  source->UnPause();
  RunFor(0.1);
  // 0.1 s before the pause and 0.1 s after it; the time spent paused does not count.
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  // From 0.45 s only 0.05 s of the clip is left, less than the 0.1 s run next.
  source->set_time(0.45f);
  RunFor(0.1);
  EXPECT_FALSE(source->isPlaying()) << "a seek near the end runs out";
  source->Play();
  RunFor(0.1);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->set_time(9.0f);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f) << "seeks are clamped into the clip";
}

TEST_F(AudioSourceTest, RefusedPlaysAreLogged) {
  auto* empty = GameObject::Create("Empty")->AddComponent<AudioSource>();
  empty->Play();
  EXPECT_TRUE(Logged("AudioSource.Play on \"Empty\": no clip to play"));
  source->set_enabled(false);
  source->Play();
  EXPECT_TRUE(Logged("the source is disabled or its object inactive"));
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(Logged("PlayOneShot on \"Sound\": no clip given"));
  // The template's source has a clip, so a missing clip cannot be what keeps it from playing.
  GameObject* tmpl = Templates::Get("Horn", [](GameObject& root) {
    root.AddComponent<AudioSource>()->set_clip(ClipLibrary::Get("horn"));
  });
  tmpl->GetComponent<AudioSource>()->Play();
  EXPECT_FALSE(tmpl->GetComponent<AudioSource>()->isPlaying()) << "templates never sound";
}

TEST_F(AudioSourceTest, ActivationPlaysOnAwakeAndDeactivationStops) {
  auto* object = GameObject::Create("CompleteSound");
  // Switched off before the source is added, so that it wakes only once the clip is set.
  object->SetActive(false);
  auto* s = object->AddComponent<AudioSource>();
  s->set_clip(HalfSecond());
  object->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  RunFor(0.1);
  object->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->playOnAwake = false;
  // playOnAwake is on by default, as the first activation showed. With it off the source stays
  // stopped, and time 0 shows that deactivation also rewound it.
  object->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEnd) {
  source->loop = true;
  source->set_volume(0.5f);
  source->Play();
  ClipPtr click = ClipLibrary::Get("click");
  source->PlayOneShot(click, 0.5f);
  source->PlayOneShot(click);
  const auto& voices = AudioSystem::Get().voices();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_EQ(voices[0].clip, source->clip());
  EXPECT_TRUE(voices[0].loop);
  // The source volume of 0.5 times the shot's own 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
  EXPECT_FALSE(voices[1].loop);
  // Both shots come from the same source and clip, so only separate keys let the mixer follow them
  // as two voices.
  EXPECT_NE(voices[1].key, voices[2].key);
  // The click lasts 0.05 s, so both shots are over by now.
  RunFor(0.1);
  EXPECT_EQ(AudioSystem::Get().voices().size(), 1u) << "the clicks are over, the loop plays on";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VoicesCarryVolumeMuteAndListenerVolume) {
  source->set_volume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->set_volume(0.1f);
  AudioListener::set_volume(0.5f);
  source->Play();
  RunFor(0.1);
  ASSERT_EQ(AudioSystem::Get().voices().size(), 1u);
  const VoiceState& v = AudioSystem::Get().voices()[0];
  // Source volume 0.1 times listener volume 0.5.
  EXPECT_FLOAT_EQ(v.gain, 0.05f);
  // Voice positions count clip samples, not seconds: 0.1 s is 4410.
  EXPECT_NEAR(v.position, 0.1 * 44100, 1.0);
  source->mute = true;
  EXPECT_EQ(AudioSystem::Get().voices()[0].gain, 0.0f);
  RunFor(0.1);
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f) << "muted sources go on playing";
  // NaN is ignored and the last good volume stays; a value out of range, like 3 above, is clamped.
  source->set_volume(NAN);
  EXPECT_EQ(source->volume(), 0.1f);
}

TEST_F(AudioSourceTest, CopiesTakeSettingsNotPlayback) {
  source->loop = true;
  source->set_volume(0.1f);
  // Otherwise the copy could start by itself on waking, and the last check could not show that
  // playback was left behind.
  source->playOnAwake = false;
  source->Play();
  auto* copy = GameObject::Instantiate(source->gameObject())->GetComponent<AudioSource>();
  EXPECT_EQ(copy->clip(), source->clip());
  EXPECT_TRUE(copy->loop);
  EXPECT_EQ(copy->volume(), 0.1f);
  EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioSourceTest, NewWorldStartsUnpausedAndTheOldMixerFallsSilent) {
  AudioListener::set_pause(true);
  source->loop = true;
  source->Play();
  Frames(1);
  // Holding a shared pointer keeps the old mixer alive past the reset, so its voice count can
  // still be read. The frame run before this passes the voice to the mixer.
  std::shared_ptr<AudioMixer> mixer = AudioSystem::Get().mixer();
  EXPECT_EQ(mixer->voiceCount(), 1);
  World::Reset();
  EXPECT_EQ(mixer->voiceCount(), 0);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace busway
