/*
 * Checks which clip each sound id starts, on which source, how loud and how late, and how the
 * sound and music switches silence it. SoundManagerTest works on one manager in an empty scene;
 * SoundAcrossScenesTest loads the real menu and level to see which sound objects survive. Effects
 * share sources, so tests stop them or use another source where a leftover sound would blur the
 * result. Delays run on game time, so tests advance it with RunFor before they look at a delayed
 * effect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_manager_script.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

using SM = SoundManager;

class SoundManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Reset before the manager is created, so that switches such as isSoundOn start from their
    // defaults whatever ran earlier.
    ResetGameState();
    EmptyScene();
    sound = AddSoundManager();
    manager = sound->GetComponent<SoundManager>();
  }

  // Looks the source up by child name. Nothing is checked for null, so the name has to be a child
  // that carries an AudioSource.
  AudioSource& Source(const std::string& child) {
    return *sound->transform()->Find(child)->gameObject()->GetComponent<AudioSource>();
  }

  GameObject* sound = nullptr;
  SoundManager* manager = nullptr;
};

// The effects as the game's rules list them: which source plays which clip,
// looped or not, at what level and after how many seconds of game time.
struct Row {
  int id;
  const char* source;
  // A pointer to member, which lets the table be constant while the clip is read from whichever
  // manager the test has made.
  ClipPtr SM::*clip;
  float level;
  bool looped;
  float delay;
};
// Ids run from 0 to 44 without 11, 37 and 38, which stop a source instead of playing and have
// their own test. Ids 10 and 12 share a clip and differ only in looping.
const Row kTable[] = {
    {0, "SoundAudioSource", &SM::buttonClickSound, 0.5f, false, 0},
    {1, "SoundAudioSource", &SM::levelSuccessSound, 1, true, 0},
    {2, "SoundAudioSource", &SM::levelFailSound, 1, false, 0},
    {3, "SoundAudioHit1", &SM::DogAttack1Sound, 0.6f, false, 0},
    {4, "SoundAudioHit2", &SM::DogAttack2Sound, 0.6f, false, 0},
    {5, "SoundAudioGotHit", &SM::DogGotHitSound, 0.6f, false, 0},
    {6, "SoundAudioSource", &SM::DogRunningSound, 0.6f, true, 0},
    {7, "SoundAudioSource", &SM::DogWalkSound, 0.6f, true, 0},
    {8, "SoundJump", &SM::DogJumpSound, 1, false, 0},
    {9, "SoundAudioDeath", &SM::DogdeathSound, 1, false, 0},
    {10, "SoundAudioSource", &SM::LevelUp, 1, false, 0},
    {12, "SoundAudioSource", &SM::LevelUp, 1, true, 0},
    {13, "SoundAudioSource", &SM::DogMeetfriendSound, 1, false, 0},
    {14, "SoundAudioSourceAnimal", &SM::HenDyingSound, 1, false, 0},
    {15, "SoundAudioSourceAnimal", &SM::RabbitDyingSound, 1, false, 0},
    {16, "SoundAudioSourceAnimal", &SM::SheepDyingSound, 1, false, 0},
    {17, "SoundAudioSourceAnimal", &SM::StagDyingSound, 1, false, 0},
    {18, "SoundAudioSourceAnimal", &SM::ZebraDyingSound, 1, false, 0},
    {19, "SoundAudioSourceAnimal", &SM::CowDyingSound, 1, false, 0},
    {20, "SoundAudioSourceAnimal", &SM::CrocoDileDyingSound, 1, false, 0},
    {21, "SoundAudioSourceAnimal", &SM::BearDyingSound, 1, false, 0},
    {22, "SoundAudioSourceAnimal", &SM::FoxDyingSound, 1, false, 0},
    {23, "SoundAudioSourceAnimal", &SM::WolfDyingSound, 1, false, 0},
    {24, "SoundAudioSourceAnimal", &SM::LionDyingSound, 1, false, 0},
    {25, "SoundAudioSourceAnimal", &SM::ElephantDyingSound, 1, false, 0},
    {26, "SoundAudioSourceAnimal", &SM::PnatherDyingSound, 1, false, 0},
    {27, "SoundAudioSourceAnimal", &SM::RhinoDyingSound, 1, false, 0},
    {28, "SoundAudioSourceAnimal", &SM::CowAttackSound, 1, false, 0},
    {29, "SoundAudioSourceAnimal", &SM::CrocoDileAttackSound, 1, false, 0},
    {30, "SoundAudioSourceAnimal", &SM::BearAttackSound, 1, false, 0},
    {31, "SoundAudioSourceAnimal", &SM::FoxAttackSound, 1, false, 0},
    {32, "SoundAudioSourceAnimal", &SM::WolfAttackSound, 1, false, 0},
    {33, "SoundAudioSourceAnimal", &SM::LionAttackSound, 1, false, 0},
    {34, "SoundAudioSourceAnimal", &SM::ElephantAttackSound, 1, false, 0},
    {35, "SoundAudioSourceAnimal", &SM::PnatherAttackSound, 1, false, 0},
    {36, "SoundAudioSourceAnimal", &SM::RhinoAttackSound, 1, false, 0},
    {39, "SoundAudioSource", &SM::levelFail2Sound, 1, false, 0},
    {40, "SoundAudioSource", &SM::Rain, 1, false, 0},
    {41, "SoundAudioSource", &SM::Drinking, 1, false, 2},
    {42, "SoundAudioSource", &SM::Eating, 1, false, 1.5f},
    {43, "SoundAudioSource", &SM::DerCutScene, 1, false, 1},
    {44, "SoundAudioSource", &SM::RewardSound, 1, false, 1},
};
// The sources to be silenced before each row and checked for stray playback after it, the music
// source included.
const char* const kSources[] = {"SoundAudioSource", "SoundAudioSourceAnimal", "SoundAudioHit1", "SoundAudioHit2",
                                "SoundAudioGotHit",  "SoundAudioDeath",        "SoundJump",      "MusicAudioSource"};

TEST_F(SoundManagerTest, EachIdPlaysItsClipOnItsSourceAfterItsDelay) {
  for (const Row& row : kTable) {
    SCOPED_TRACE("id " + std::to_string(row.id));
    // Several rows share a source and some of them loop, so a sound left over from the previous
    // row could pass for this one.
    for (const char* name : kSources) Source(name).Stop();
    ClipPtr clip = manager->*row.clip;
    ASSERT_NE(clip, nullptr) << "every clip field is filled";
    AudioSource& source = Source(row.source);
    manager->PlaySound(row.id);
    if (row.delay > 0) {
      EXPECT_FALSE(source.isPlaying()) << "not at once";
      // Looks 0.1 s before the delay ends and again 0.05 s after it. For id 41 with its 2 s delay,
      // that is at 1.9 and 2.05 s.
      RunFor(row.delay - 0.1);
      EXPECT_FALSE(source.isPlaying()) << "not before its delay";
      RunFor(0.15);
    }
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), clip);
    EXPECT_EQ(source.loop, row.looped);
    EXPECT_FLOAT_EQ(source.volume(), row.level);
    EXPECT_FLOAT_EQ(source.pitch(), 1.0f) << "the level goes to the volume";
    for (const char* name : kSources) {
      if (std::string(name) != row.source) {
        EXPECT_FALSE(Source(name).isPlaying()) << name;
      }
    }
    // The id is recorded for delayed effects too, not just for those that start at once.
    EXPECT_EQ(manager->mSoundCurrentID, row.id);
  }
  // Checked once after the whole table, so a missing clip on any row shows up here.
  EXPECT_FALSE(Logged("ClipLibrary: no clip named"));
  EXPECT_FALSE(Logged("no clip to play"));
}

TEST_F(SoundManagerTest, StopIdsStopTheirSourceAndIdsOutsideTheTableOnlyRecord) {
  struct Stop {
    // playId starts a sound on the source that stopId is meant to silence.
    int stopId, playId;
    const char* source;
  };
  for (Stop s : {Stop{11, 1, "SoundAudioSource"}, Stop{37, 14, "SoundAudioSourceAnimal"},
                 Stop{38, 9, "SoundAudioDeath"}}) {
    SCOPED_TRACE("id " + std::to_string(s.stopId));
    manager->PlaySound(s.playId);
    ASSERT_TRUE(Source(s.source).isPlaying());
    manager->PlaySound(s.stopId);
    EXPECT_FALSE(Source(s.source).isPlaying());
  }

  // Gives the record a known id to move from.
  manager->PlaySound(2);
  Frames(1);
  for (int id : {45, -1}) {
    SCOPED_TRACE("id " + std::to_string(id));
    for (const char* name : kSources) Source(name).Stop();
    // The first pass goes from 2 to 45 and the second from 45 to -1: an unknown id plays nothing
    // but still moves the current id into the previous one.
    int before = manager->mSoundCurrentID;
    manager->PlaySound(id);
    // Longer than the longest delay in the table, 2 s, so an effect that was merely late would be
    // caught.
    RunFor(3);
    for (const char* name : kSources) EXPECT_FALSE(Source(name).isPlaying()) << name;
    EXPECT_EQ(manager->mSoundPreviousID, before);
    EXPECT_EQ(manager->mSoundCurrentID, id);
  }
}

TEST_F(SoundManagerTest, ANewEffectCutsOffTheLoopOnTheSharedSource) {
  manager->PlaySound(1);
  RunFor(3);
  ASSERT_TRUE(Source("SoundAudioSource").isPlaying()) << "the success sound loops";
  manager->PlaySound(2);
  AudioSource& general = Source("SoundAudioSource");
  EXPECT_EQ(general.clip(), manager->levelFailSound);
  // The loop flag has to be cleared along with the clip change, or the fail sound would repeat
  // forever.
  EXPECT_FALSE(general.loop);
  EXPECT_EQ(manager->mSoundPreviousID, 1);
  EXPECT_EQ(manager->mSoundCurrentID, 2);
  RunFor(3);
  EXPECT_FALSE(general.isPlaying()) << "the fail sound plays once";
}

TEST_F(SoundManagerTest, DelayedEffectsWaitOnGameTime) {
  AudioSource& general = Source("SoundAudioSource");
  // With the scale at zero, the five seconds run below add no game time, so the one-second delay
  // of id 44 does not advance.
  Time::set_timeScale(0);
  manager->PlaySound(44);
  RunFor(5);
  EXPECT_FALSE(general.isPlaying()) << "a stopped game holds the reward";
  Time::set_timeScale(1);
  // 0.9 s is still short of the delay; the further 0.15 s brings it to 1.05 s and the effect
  // starts.
  RunFor(0.9);
  EXPECT_FALSE(general.isPlaying());
  RunFor(0.15);
  EXPECT_TRUE(general.isPlaying());
  EXPECT_EQ(general.clip(), manager->RewardSound);
}

TEST_F(SoundManagerTest, SilencedSoundPlaysNothingAndRecordsNothing) {
  // Leaves 3 as the current id and 0 as the previous one. It plays on a hit source, so the general
  // source stays idle for the checks below.
  manager->PlaySound(3);
  struct Case {
    const char* what;
    void (*silence)(SoundManager&);
  };
  const Case cases[] = {
      {"the menu's switch", [](SoundManager&) { GameConstants::isSoundOn = false; }},
      {"the stored effect switch", [](SoundManager& m) { m.StopSound(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both switches are turned back on first, so each case shows that its own switch is enough.
    GameConstants::isSoundOn = true;
    manager->StartSound();
    c.silence(*manager);
    // Two immediate ids and a delayed one; the two seconds that follow cover the delay of id 44.
    for (int id : {0, 1, 44}) manager->PlaySound(id);
    RunFor(2);
    EXPECT_FALSE(Source("SoundAudioSource").isPlaying());
    EXPECT_EQ(manager->mSoundPreviousID, 0);
    EXPECT_EQ(manager->mSoundCurrentID, 3);
  }

  // Silenced while a delayed effect waits: it never comes.
  GameConstants::isSoundOn = true;
  manager->StartSound();
  manager->PlaySound(44);
  RunFor(0.5);
  // Switched off halfway through the one-second wait, so the switch must still be respected when
  // the delay ends.
  GameConstants::isSoundOn = false;
  RunFor(1);
  // Nothing else has reached this source during the test, so an empty clip proves that the effect
  // was dropped and not merely muted.
  EXPECT_EQ(Source("SoundAudioSource").clip(), nullptr) << "the reward was never put on the source";
}

TEST_F(SoundManagerTest, StopSoundEndsALoopingEffect) {
  // Id 6 loops, so it would still be playing after two seconds if StopSound had not ended it.
  manager->PlaySound(6);
  manager->StopSound();
  RunFor(2);
  EXPECT_FALSE(Source("SoundAudioSource").isPlaying());
}

TEST_F(SoundManagerTest, SwitchesAreStoredAndSavedToDiskAtOnce) {
  testing::TempDir dir;
  // Replaces the preferences with a set backed by a temporary file, so that saving can be
  // observed.
  World::Get().set_prefs(Preferences(dir.File("prefs.json")));
  // Reads the file into a separate object, so a value that exists only in memory is not seen. A
  // missing key gives -1, distinct from both stored values.
  auto onDisk = [&](std::string_view key) {
    Preferences stored(dir.File("prefs.json"));
    stored.Load();
    return stored.HasKey(key) ? stored.GetInt(key) : -1;
  };
  struct Case {
    void (*press)(SoundManager&);
    std::string_view key;
    int value;
  };
  // The stored values are inverted: 1 means off and 0 means on. Each stop comes before its start,
  // so the 0 is a change from 1 on disk.
  const Case cases[] = {
      {[](SoundManager& m) { m.StopMusic(); }, PrefKeys::MusicStatus, 1},
      {[](SoundManager& m) { m.StartMusic(); }, PrefKeys::MusicStatus, 0},
      {[](SoundManager& m) { m.StopSound(); }, PrefKeys::SoundStatus, 1},
      {[](SoundManager& m) { m.StartSound(); }, PrefKeys::SoundStatus, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
    c.press(*manager);
    EXPECT_EQ(onDisk(c.key), c.value) << "saved before the next frame";
  }
  // An unrelated key must be on disk after changeVolume, which shows that the whole set is saved
  // and not just the sound settings.
  PlayerPrefs::SetInt("Unlocked Level", 7);
  manager->changeVolume();
  EXPECT_EQ(onDisk("Unlocked Level"), 7);
}

TEST_F(SoundManagerTest, MusicFollowsTheSwitches) {
  AudioSource& music = Source("MusicAudioSource");
  // Muted and turned down beforehand, so PlayMusic has to undo both.
  music.mute = true;
  music.set_volume(0.2f);
  manager->PlayMusic(1);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.clip(), manager->gamePlayMusic);
  EXPECT_FALSE(music.mute);
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);

  manager->PlayMusic(2);
  EXPECT_EQ(music.clip(), manager->gamePlayMusic) << "unknown ids change nothing";
  EXPECT_TRUE(music.isPlaying());

  manager->StopMusic();
  EXPECT_FALSE(music.isPlaying()) << "music off means off";
  // Choosing a track while the music is off must set the clip without starting it; StartMusic then
  // picks up that choice.
  manager->PlayMusic(0);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(music.clip(), manager->menuMusic) << "the track is still chosen";
  manager->StartMusic();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.clip(), manager->menuMusic);

  // The menu's switch silences the music under a started music switch too.
  music.Stop();
  // The music switch is on at this point, so the silence comes from isSoundOn alone, for PlayMusic
  // and StartMusic alike.
  GameConstants::isSoundOn = false;
  manager->PlayMusic(1);
  EXPECT_FALSE(music.isPlaying());
  manager->StartMusic();
  EXPECT_FALSE(music.isPlaying());
  GameConstants::isSoundOn = true;
  manager->PlayMusic(1);
  EXPECT_TRUE(music.isPlaying());
}

// ---- across scenes ---------------------------------------------------------------

class SoundAcrossScenesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    UseShippedData();
    // Scenes are loaded by index, so they have to be registered before the first Load.
    RegisterGameScenes();
  }
  void Load(int index) {
    SceneManager::LoadScene(index);
    // Two frames let the scene change take effect before objects are looked up.
    Frames(2);
    // Only a menu load refreshes the pointer; after a gameplay load it still refers to the object
    // found in the menu.
    if (index == kMainMenuScene) menuSound = GameObject::FindWithTag("Sound");
  }
  static int Count(std::string_view tag) { return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size()); }

  GameObject* menuSound = nullptr;  // the menu's object tagged "Sound"
};

TEST_F(SoundAcrossScenesTest, MenuVisitsKeepOneSoundObject) {
  Load(kMainMenuScene);
  // A Ref turns false once its object is destroyed, so it can tell survival from replacement,
  // which a raw pointer could not do.
  Ref<GameObject> first = menuSound;
  ASSERT_TRUE(first);
  ASSERT_NE(first->GetComponent<SoundManager>(), nullptr);
  // Three round trips, because each return to the menu is a chance to create another copy.
  for (int visit = 0; visit < 3; ++visit) {
    Load(kGameplayScene);
    Load(kMainMenuScene);
  }
  EXPECT_EQ(menuSound, first.get()) << "each visit finds the surviving object";
  EXPECT_TRUE(first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(Count("Sound"), 1);
  EXPECT_EQ(FindObjectsOfType<SoundManager_Script>().size(), 1u);
}

TEST_F(SoundAcrossScenesTest, AnEffectAskedForInTheMenuPlaysInTheLevel) {
  Load(kMainMenuScene);
  auto* manager = menuSound->GetComponent<SoundManager>();
  manager->PlaySound(44);
  // The level loads during the one-second delay, so both the wait and the manager have to outlive
  // the menu scene.
  Load(kGameplayScene);
  RunFor(1);
  AudioSource* general = manager->SoundAudioSource->GetComponent<AudioSource>();
  EXPECT_TRUE(general->isPlaying());
  EXPECT_EQ(general->clip(), manager->RewardSound);
}

TEST_F(SoundAcrossScenesTest, ASecondSoundManagerStaysWithItsScene) {
  Load(kMainMenuScene);
  // Registers an extra scene that brings its own manager with the same tag while the first one
  // survives from the menu.
  SceneManager::Register(3, "Extra", [](Scene&) {
    GameObject* copy = GameObject::Create("SoundManager");
    copy->set_tag("Sound");
    copy->AddComponent<SoundManager>();
  });
  Load(3);
  EXPECT_TRUE(Logged("already survives scene changes; this one stays with its scene"));
  Load(kMainMenuScene);
  // The copy went away with its scene, leaving the first manager as the only one.
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(SoundManager::Surviving()->gameObject(), menuSound);
}

// ---- the whoosh player -----------------------------------------------------------

TEST_F(SoundManagerTest, TheNewestWhooshPlayerWins) {
  // Held as a Ref because its object is about to be destroyed, which the check after the next
  // frame reads from it.
  Ref<GameObject> older = AddWhooshPlayer();
  GameObject* newer = AddWhooshPlayer();
  // The newer player takes over at once, before any frame has run.
  EXPECT_EQ(SoundManager_Script::_instance.get(), newer->GetComponent<SoundManager_Script>());
  Frames(1);
  EXPECT_FALSE(older) << "the older one's object is gone";

  AudioSource* source = newer->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>();
  SoundManager_Script::_instance->WhooshSound();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), ClipLibrary::Get("whoosh"));

  // Stopped first, so the check below can only fail if the second call started the sound.
  source->Stop();
  GameConstants::isSoundOn = false;
  SoundManager_Script::_instance->WhooshSound();
  EXPECT_FALSE(source->isPlaying()) << "a silenced game makes no whoosh";
}

}  // namespace
}  // namespace busway
