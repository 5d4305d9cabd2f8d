/*
 * Checks how the gameplay scene builds a level, runs it and ends it. A test sets the mode,
 * selections or unlock counts in GameConstants and PlayerPrefs first, because Play() loads the
 * scene and the scene reads them as it starts. Finish() or GameFail() then ends the level, and
 * RunFor() carries the clock past the delays before the panels are inspected. Three parameterised
 * suites run the same steps over tables of modes and levels: which level spawns, what a completion
 * unlocks and when the skip button shows.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/gameplay/level_model.h"
#include "game/gameplay/ui_controller.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using GC = GameConstants;
using testing::GameplayTest;

// One stored selection and the level it must lead to. Classic and Pro store an index from 0, so 2
// means level 3, while Reverse stores the level number itself, so 3 means level 3.
struct SpawnCase {
  int mode;
  int storedSelection;  // "Selected Level" / "Selected Pro Level" / ReverseLevel
  int expectedNumber;   // 1-based level that must be spawned
};

class SpawnTest : public GameplayTest, public ::testing::WithParamInterface<SpawnCase> {};

// Classic and Pro selections go in through PlayerPrefs, Reverse through the static ReverseLevel.
// The mode then decides which of the controller's three level fields holds the spawned level.
TEST_P(SpawnTest, SpawnsTheClampedSelectionOnItsSpawnPoint) {
  const SpawnCase& c = GetParam();
  GC::ModeID = c.mode;
  if (c.mode == kModeClassic) PlayerPrefs::SetInt(PrefKeys::SelectedLevel, c.storedSelection);
  if (c.mode == kModePro) PlayerPrefs::SetInt(PrefKeys::SelectedProLevel, c.storedSelection);
  if (c.mode == kModeReverse) GC::ReverseLevel = c.storedSelection;
  Play();
  Ref<LevelModel>& level = c.mode == kModeClassic ? Controller().currentLevelModel
                           : c.mode == kModePro   ? Controller().currentProLevelModel
                                                  : Controller().currentReverseLevelModel;
  ASSERT_TRUE(level);
  EXPECT_EQ(level->gameObject()->scene(), &SceneManager::GetActiveScene()) << "the clone, not the template";
  // Level names carry a two-digit number, so 3 is looked up as "03" and 40 as "40".
  std::string number = (c.expectedNumber < 10 ? "0" : "") + std::to_string(c.expectedNumber);
  EXPECT_NE(level->gameObject()->name().find(number), std::string::npos) << level->gameObject()->name();
  Transform* spawn = level->spawnTransform.get();
  ASSERT_TRUE(spawn);
  Transform* bus = Vehicle().transform();
  EXPECT_LT(Vector3::Distance(bus->position(), spawn->position()), 0.5f);
  // The dot product of two unit vectors is 1 when they point the same way and -1 when they are
  // opposed, so 0.99 allows about 8 degrees of error.
  float facing = Vector3::Dot(bus->forward(), spawn->forward());
  if (c.mode == kModeReverse) {
    EXPECT_LT(facing, -0.99f) << "Reverse levels start turned round";
  } else {
    EXPECT_GT(facing, 0.99f);
  }
}

// Both ends of the range are covered: Classic 57 is held to level 40, Classic -4 to level 1 and
// Reverse 0 to level 1.
INSTANTIATE_TEST_SUITE_P(Selections, SpawnTest,
                         ::testing::Values(SpawnCase{kModeClassic, 2, 3}, SpawnCase{kModeClassic, 57, 40},
                                           SpawnCase{kModeClassic, -4, 1}, SpawnCase{kModePro, 4, 5},
                                           SpawnCase{kModeReverse, 3, 3}, SpawnCase{kModeReverse, 0, 1}));

// Lists the root names of the template scene after two loads. Vehicle and level ids are both
// counted from 0, so vehicle 1 with Classic 2 gives "Vehicle 02" and "Level Classic 03". The
// comparison is ordered, so the vehicle must come before the level.
TEST_F(GameplayTest, OnlyTheLevelAndVehicleBeingPlayedAreKeptAsTemplates) {
  auto templates = [] {
    std::vector<std::string> keys;
    for (auto& root : World::Get().templateScene().roots()) keys.push_back(root->name());
    return keys;
  };
  GC::ModeID = kModeClassic;
  PlayerPrefs::SetInt(PrefKeys::SelectedLevel, 2);
  PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, 1);
  Play();
  EXPECT_EQ(templates(), (std::vector<std::string>{"Vehicle 02", "Level Classic 03"}));

  // The next load, as Next and the level buttons make it: the old ones go.
  GC::ModeID = kModePro;
  PlayerPrefs::SetInt(PrefKeys::SelectedProLevel, 6);
  PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, 0);
  Play();
  EXPECT_EQ(templates(), (std::vector<std::string>{"Vehicle 01", "Level Pro 07"}));
  ASSERT_TRUE(Controller().currentProLevelModel);
  EXPECT_NE(Controller().currentProLevelModel->gameObject()->name().find("07"), std::string::npos);
  // The list keeps its 40 places although a single level is held as a template, so an index into
  // it still matches a level number.
  EXPECT_EQ(Controller()._gameplayModel->levelModels.size(), 40u) << "one entry per level, in order";
}

TEST_F(GameplayTest, ShowsTheStoredControlsAndTheLevelLabel) {
  Play();  // "ControlMode" absent
  EXPECT_TRUE(Active("Arrows"));
  size_t named = 0;  // the control set's name is its own: the level's guide arrows go by another
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) named += t->gameObject()->name() == "Arrows";
  });
  EXPECT_EQ(named, 1u);
  EXPECT_FALSE(Active("Steering"));
  EXPECT_EQ(*UiDriver::TextOf("LevelLabel"), "Level.1");

  PlayerPrefs::SetInt(PrefKeys::ControlMode, kControlSteering);
  GC::ModeID = kModeReverse;  // Reverse shows its own number, not the Pro one
  // A decoy: if the label took the Pro selection it would read "Level.7" instead of "Level.5".
  GC::SelectedProLevel = 6;
  GC::ReverseLevel = GC::UnlockedReverseLevel = 5;
  Play();
  EXPECT_FALSE(Active("Arrows"));
  EXPECT_TRUE(Active("Steering"));
  EXPECT_EQ(*UiDriver::TextOf("LevelLabel"), "Level.5");
  Finish();
  RunFor(4.1);
  ASSERT_TRUE(Active("LevelComplete"));
  // Completion raises ReverseLevel from 5 to 6 while the panel is open, so the label and the panel
  // must keep the number of the level that was driven and not read the static again.
  EXPECT_EQ(GC::ReverseLevel, 6) << "the completion moved Reverse on";
  EXPECT_EQ(Named("LevelLabel")->GetComponent<Text>()->text(), "Level.5");
  EXPECT_EQ(UiDriver::TextOf("CompleteLevelNumber").value_or("absent"), "Reverse level 5");
}

TEST_F(GameplayTest, TheControlButtonsSwitchTheControlsAndRememberTheChoice) {
  Play();
  RunFor(2.1);
  struct ControlCase {
    const char* press;  // null: ChangeController(2), bound to nothing
    int stored;
    bool steeringShown;
  };
  // The order matters. The middle case passes 2 straight after steering was chosen, so it shows
  // that an unknown value leaves the stored mode and the visible controls as they were. The last
  // case then brings the vehicle package back from 2 to the arrows.
  for (ControlCase c : {ControlCase{"ControlSteering", kControlSteering, true},
                        ControlCase{nullptr, kControlSteering, true},
                        ControlCase{"ControlArrows", kControlArrows, false}}) {
    SCOPED_TRACE(c.press ? c.press : "ChangeController(2)");
    if (c.press) {
      Click(c.press);
    } else {
      FindObjectOfType<UIController>()->ChangeController(2);
      EXPECT_EQ(VehicleSettings::mobileController(), 2) << "the vehicle package hears any value";
    }
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ControlMode, -1), c.stored);
    EXPECT_EQ(GC::ControllerMode, c.stored);
    EXPECT_EQ(Active("Steering"), c.steeringShown);
    EXPECT_EQ(Active("Arrows"), !c.steeringShown);
    if (c.press) {
      EXPECT_EQ(VehicleSettings::mobileController(), c.stored);
    }
  }
}

TEST_F(GameplayTest, TheMusicFollowsTheSoundSwitch) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn);
    // Set before Play(), since the music is started or left silent as the scene loads.
    GC::isSoundOn = soundOn;
    Play();
    EXPECT_EQ(Named("GPmusic")->GetComponent<AudioSource>()->isPlaying(), soundOn);
  }
}

// Samples at 1.9 and 2.1 seconds, on either side of the two-second limit. Tests that click a
// button in the level run 2.1 seconds first for the same reason.
TEST_F(GameplayTest, TheLoadingCoverHidesTheFirstTwoSeconds) {
  Play();
  EXPECT_TRUE(Active("LoadingCanvas"));
  RunFor(1.9);
  EXPECT_TRUE(Active("LoadingCanvas"));
  RunFor(0.2);
  EXPECT_FALSE(Active("LoadingCanvas"));
}

// In Classic and Pro, selected counts from 0 and unlocked from 1, so selected 4 with unlocked 5 is
// the newest open level. In Reverse both count from 1.
struct UnlockCase {
  int mode, selected, unlocked;
  int wantUnlocked;   // afterwards, in memory and stored (or absent when unchanged)
  // Compared in Reverse mode only; the 1 in the Classic and Pro rows is a filler.
  int wantReverseLevel;
};

class UnlockTest : public GameplayTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, CompletionRaisesOnlyTheHighestUnlockedLevel) {
  const UnlockCase& c = GetParam();
  GC::ModeID = c.mode;
  std::string_view key = c.mode == kModeClassic ? PrefKeys::UnlockedLevel
                         : c.mode == kModePro   ? PrefKeys::UnlockedProLevel
                                                : PrefKeys::UnlockedReverseLevel;
  if (c.mode == kModeClassic) { GC::SelectedLevel = c.selected; GC::UnlockedLevel = c.unlocked; }
  if (c.mode == kModePro) { GC::SelectedProLevel = c.selected; GC::UnlockedProLevel = c.unlocked; }
  if (c.mode == kModeReverse) { GC::ReverseLevel = c.selected; GC::UnlockedReverseLevel = c.unlocked; }
  // The scene picks its level from the stored selection, so the store must agree with the statics
  // or another level would be played.
  PlayerPrefs::SetInt(PrefKeys::SelectedLevel, GC::SelectedLevel);
  PlayerPrefs::SetInt(PrefKeys::SelectedProLevel, GC::SelectedProLevel);
  Play();
  Finish();
  RunFor(3.1);
  EXPECT_TRUE(Active("LevelComplete"));
  int unlocked = c.mode == kModeClassic ? GC::UnlockedLevel
                 : c.mode == kModePro   ? GC::UnlockedProLevel
                                        : GC::UnlockedReverseLevel;
  EXPECT_EQ(unlocked, c.wantUnlocked);
  if (c.wantUnlocked != c.unlocked) {
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), c.wantUnlocked);
  } else {
    // The unlock count was set in memory and not stored, so a missing key shows that replaying an
    // older level wrote nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
  }
  if (c.mode == kModeReverse) {
    EXPECT_EQ(GC::ReverseLevel, c.wantReverseLevel);
    EXPECT_TRUE(Logged("Testing..................."));
  }
}

// Finishing the newest level opens one more: Classic 4 of 5 gives 6. Replaying an older one leaves
// the count alone: Classic 1 of 5 stays 5. Reverse still moves its own level on after a replay,
// from 1 to 2, with the count left at 3.
INSTANTIATE_TEST_SUITE_P(Modes, UnlockTest,
                         ::testing::Values(UnlockCase{kModeClassic, 4, 5, 6, 1}, UnlockCase{kModeClassic, 1, 5, 5, 1},
                                           UnlockCase{kModePro, 0, 1, 2, 1}, UnlockCase{kModePro, 0, 3, 3, 1},
                                           UnlockCase{kModeReverse, 3, 3, 4, 4},
                                           UnlockCase{kModeReverse, 1, 3, 3, 2}));

// The second Finish() comes before the panel opens. Without the guard the unlock count could rise
// twice and the panel open twice; the banner's log line stands in for the number of openings.
TEST_F(GameplayTest, ASecondFinishIsIgnored) {
  GC::UnlockedLevel = 1;
  Play();
  Finish();
  Finish();
  RunFor(3.1);
  EXPECT_TRUE(Controller().once);
  EXPECT_EQ(GC::UnlockedLevel, 2) << "the count rises once";
  EXPECT_EQ(LogCount("Ozmet Plugin::ShowLargeBanner Called"), 1u);
}

// The panel holds the time scale near zero; only real time may open them.
TEST_F(GameplayTest, PanelsOpenThreeRealSecondsAfterTheEndEvenWhenTimeAlmostStops) {
  Play();
  Finish();
  EXPECT_TRUE(Active("CompleteText"));
  EXPECT_FALSE(Active("GameplayUI"));
  // Slowed after Finish(), when the waits are already running. On scaled time, three real seconds
  // would pass as 0.000003, and the panel would not open within this test.
  Time::set_timeScale(1e-6);
  RunFor(2.05);
  EXPECT_FALSE(Active("CompleteText"));
  // The checks fall at 2.05, 2.95 and 3.05 seconds after the end: the text has gone, the panel is
  // still shut, then it is open.
  RunFor(0.9);
  EXPECT_FALSE(Active("LevelComplete"));
  RunFor(0.1);
  EXPECT_TRUE(Active("LevelComplete"));
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1e-6) << "the open panel freezes the game";
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(Named("GameplayUI")->GetComponent<CanvasGroup>()->alpha(), 0.0f);

  Play();
  Controller().GameFail();
  Time::set_timeScale(1e-6);
  RunFor(2.95);
  EXPECT_FALSE(Active("LevelFail"));
  RunFor(0.1);
  EXPECT_TRUE(Active("LevelFail"));
}

TEST_F(GameplayTest, AFailAfterCompletionOnlyMarksTheFailure) {
  Play();
  Finish();
  // Read after Finish(), so the later comparison counts just what the failure adds.
  int vibrations = Handheld::vibrationCount();
  Controller().GameFail();
  EXPECT_TRUE(GC::isFailed);
  EXPECT_FALSE(Active("FailText"));
  EXPECT_EQ(Handheld::vibrationCount(), vibrations);
  // Longer than the three-second delay, so a fail panel wrongly scheduled by GameFail() would be
  // open by now.
  RunFor(3.5);
  EXPECT_TRUE(Active("LevelComplete"));
  EXPECT_FALSE(Active("LevelFail"));
}

// Failing has no once-only guard as finishing has: a second GameFail() shows the text, vibrates
// and opens the panel again, even with the first panel already up.
TEST_F(GameplayTest, EveryFailRepeatsTheSequence) {
  Play();
  Controller().GameFail();
  RunFor(3.1);
  EXPECT_TRUE(Active("LevelFail"));
  Controller().GameFail();
  EXPECT_TRUE(Active("FailText"));
  EXPECT_EQ(Handheld::vibrationCount(), 2);
  RunFor(3.1);
  EXPECT_EQ(LogCount("Ozmet Plugin::ShowLargeBanner Called"), 2u) << "the fail panel was shown again";
}

struct SkipOfferCase {
  int mode, current, selected;
  bool offered;
};

class SkipOfferTest : public GameplayTest, public ::testing::WithParamInterface<SkipOfferCase> {};

// The button is offered when CurrentLevel equals SelectedLevel, whatever the mode. Pro gets it
// with both at 0, and Reverse goes without because 2 and 1 differ.
TEST_P(SkipOfferTest, TheSkipButtonFollowsTheClassicFrontier) {
  const SkipOfferCase& c = GetParam();
  GC::ModeID = c.mode;
  GC::CurrentLevel = c.current;
  GC::SelectedLevel = c.selected;
  Play();
  Controller().GameFail();
  RunFor(3.1);
  EXPECT_TRUE(Active("LevelFail"));
  EXPECT_EQ(Active("SkipFailedLevel"), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Frontiers, SkipOfferTest,
                         ::testing::Values(SkipOfferCase{kModeClassic, 3, 3, true},
                                           SkipOfferCase{kModeClassic, 5, 3, false},
                                           SkipOfferCase{kModePro, 0, 0, true},
                                           SkipOfferCase{kModeReverse, 2, 1, false}));

TEST_F(GameplayTest, TheCameraButtonSwapsFollowAndFrontCameras) {
  Play();
  RunFor(2.1);
  GameObject* follow = Named("VehicleCamera");
  GameObject* front = Named("FrontViewerCamera");
  EXPECT_EQ(front->transform()->parent(), Vehicle().transform()) << "the front camera rides on the vehicle";
  Click("ChangeCamera");
  EXPECT_FALSE(follow->activeSelf());
  EXPECT_TRUE(front->activeSelf());
  // The front camera sits at the vehicle's second child, so the order of a vehicle's children
  // matters here.
  EXPECT_LT(Vector3::Distance(front->transform()->position(), Vehicle().transform()->GetChild(1)->position()), 1.0f);
  Click("ChangeCamera");
  EXPECT_TRUE(follow->activeSelf());
  EXPECT_FALSE(front->activeSelf());
}

}  // namespace
}  // namespace busway

