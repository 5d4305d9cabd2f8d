/*
 * Takes a level to its complete, fail or pause panel, works the panel by clicks, keys or direct
 * calls, and checks the scene, the level fields, the stored preferences, the time scale and the
 * log afterwards. The helpers raise an outcome panel and wait until it has slid in; a button that
 * changes scene behind the loading cover then needs its 1.5 s to pass before the scene is looked
 * at. The fields in GameConstants and the values in PlayerPrefs are separate shared state, so
 * tests set and check them separately, and loops over several cases have to set them anew.
 */
#include <gtest/gtest.h>

#include "game/gameplay/complete_controller.h"
#include "game/gameplay/level_model.h"
#include "engine/ui/focus_navigator.h"
#include "game/state/events_manager.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using GC = GameConstants;
using testing::GameplayTest;

class PanelsTest : public GameplayTest {
 protected:
  // Needs a loaded level. The outcome panel rises about 3 s after the finish, hence 3.1. RunFor
  // counts real time, so the last second passes even though the open panel holds game time almost
  // still.
  void CompleteLevel() {
    Finish();
    RunFor(3.1);
    ASSERT_TRUE(Active("LevelComplete"));
    RunFor(1.0);  // the panel slides in
  }
  // Fails the level through the controller, so no obstacle has to be found or hit; the timing is
  // that of CompleteLevel.
  void FailLevel() {
    Controller().GameFail();
    RunFor(3.1);
    ASSERT_TRUE(Active("LevelFail"));
    RunFor(1.0);  // the panel slides in
  }
  // Finds the panel's controller by object name, raised or not: SkipTest calls it with the level
  // still being driven.
  static CompleteController& Complete() { return *Named("LevelComplete")->GetComponent<CompleteController>(); }
};

// The mode's selected and current level before the drive, both counted from 0, and what Next must
// leave. Whether the current level gets stored is not a field, as it follows from wantCurrent
// differing from current.
struct NextCase {
  int mode, selected, current;
  int wantScene;  // 2 reload, 1 home
  int wantSelected, wantCurrent;
  bool selectionStored;
};

class NextTest : public PanelsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, NextAdvancesTheModeOrGoesHomeAfterTheLast) {
  const NextCase& c = GetParam();
  GC::ModeID = c.mode;
  // References to the mode's own pair of fields, so the values set here and those read after the
  // click are the same variables in either mode.
  int& selected = c.mode == kModeClassic ? GC::SelectedLevel : GC::SelectedProLevel;
  int& current = c.mode == kModeClassic ? GC::CurrentLevel : GC::CurrentProLevel;
  std::string_view selectedKey = c.mode == kModeClassic ? PrefKeys::SelectedLevel : PrefKeys::SelectedProLevel;
  std::string_view currentKey = c.mode == kModeClassic ? PrefKeys::CurrentLevel : PrefKeys::CurrentProLevel;
  selected = c.selected;
  current = c.current;
  Play();
  CompleteLevel();
  // Cleared once the panel is up, so a key found after the click was written by Next and not by
  // the level's load or completion.
  PlayerPrefs::DeleteAll();
  Click("Next");
  // The default of -1 tells a missing value from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene, -1), 1);
  EXPECT_EQ(selected, c.wantSelected);
  EXPECT_EQ(current, c.wantCurrent);
  EXPECT_EQ(PlayerPrefs::HasKey(selectedKey), c.selectionStored);
  EXPECT_EQ(PlayerPrefs::HasKey(currentKey), c.wantCurrent != c.current);
  // Next in one mode must not store progress under the other mode's key.
  EXPECT_FALSE(PlayerPrefs::HasKey(c.mode == kModeClassic ? PrefKeys::CurrentProLevel : PrefKeys::CurrentLevel));
  EXPECT_TRUE(Active("LoadingCanvas"));
  // 1.4 s is just short of the cover's 1.5 s and the 0.2 s below goes just past it, so the scene
  // change is pinned between the two.
  RunFor(1.4);
  EXPECT_EQ(SceneIndex(), kGameplayScene);
  EXPECT_TRUE(Active("LevelComplete")) << "the cover holds for 1.5 s";
  RunFor(0.2);
  EXPECT_EQ(SceneIndex(), c.wantScene);
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0) << "closing the panel on the way out lets time run again";
}

// From 5 and 5 both move to 6. From 2 with 7 reached, a replay, only the selection moves, to 3.
// Index 39 is the last level, and 40 is treated the same way: nothing moves, nothing is stored and
// the menu opens.
INSTANTIATE_TEST_SUITE_P(Selections, NextTest,
                         ::testing::Values(NextCase{kModeClassic, 5, 5, 2, 6, 6, true},
                                           NextCase{kModeClassic, 2, 7, 2, 3, 7, true},
                                           NextCase{kModeClassic, 39, 39, 1, 39, 39, false},
                                           NextCase{kModeClassic, 40, 40, 1, 40, 40, false},
                                           NextCase{kModePro, 3, 3, 2, 4, 4, true},
                                           NextCase{kModePro, 39, 39, 1, 39, 39, false},
                                           NextCase{kModePro, 40, 40, 1, 40, 40, false}));

TEST_F(PanelsTest, LevelIndexFortyPlaysTheLastLevel) {
  GC::SelectedLevel = 40;
  GC::CurrentLevel = 40;
  PlayerPrefs::SetInt(PrefKeys::SelectedLevel, 40);
  Play();
  ASSERT_EQ(SceneIndex(), kGameplayScene);
  // Index 40 is one past the last, 39, and must still give a playable level, the one numbered 40.
  EXPECT_NE(Controller().currentLevelModel->gameObject()->name().find("40"), std::string::npos);
}

// After a mode's last level there is nothing to advance to: the menu opens on
// the mode's level panel, and the selection stays on the last level.
TEST_F(PanelsTest, NextAfterTheLastLevelOpensTheModesLevelPanel) {
  struct Case {
    int mode;
    const char* what;
  } cases[] = {{kModeClassic, "Classic 40"}, {kModeReverse, "Reverse 40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine, so the second must not find the menu request or selection the
    // first left behind.
    ResetGameState();
    PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
    GC::ModeID = c.mode;
    // Both modes' fields are set whichever case runs. Classic counts from 0, so its last level is
    // 39; Reverse counts from 1, so its last is 40.
    GC::SelectedLevel = GC::CurrentLevel = 39;
    GC::ReverseLevel = GC::UnlockedReverseLevel = 40;
    Play();
    CompleteLevel();
    Click("Next");
    RunFor(1.6);
    EXPECT_EQ(SceneIndex(), kMainMenuScene);
    EXPECT_TRUE(GC::ShowModeLevels) << "the menu is asked for the level panel";
    EXPECT_FALSE(GC::GarageOn);
    EXPECT_EQ(c.mode == kModeClassic ? GC::SelectedLevel : GC::ReverseLevel, c.mode == kModeClassic ? 39 : 40);
  }
}

TEST_F(PanelsTest, TheCoverStopsASecondNextFromSkippingALevel) {
  GC::SelectedLevel = 2;
  GC::CurrentLevel = 2;
  Play();
  CompleteLevel();
  Click("Next");
  // Calls the driver directly because the fixture's Click asserts success, and here the click has
  // to be refused.
  std::string error = UiDriver::Click("Next", [this](int n) { Frames(n); });
  EXPECT_NE(error, "") << "the loading cover takes the tap";
  EXPECT_EQ(GC::SelectedLevel, 3);
}

TEST_F(PanelsTest, ReverseNextWalksTheProFieldsAndPlaysTheAdvancedReverseLevel) {
  GC::ModeID = kModeReverse;
  GC::ReverseLevel = GC::UnlockedReverseLevel = 2;
  Play();
  CompleteLevel();
  // Completion has already moved the reverse level from 2 to 3, before Next is pressed. Next then
  // moves the pro fields, but the level loaded still comes from the reverse field, hence the 03
  // below.
  EXPECT_EQ(GC::ReverseLevel, 3);
  Click("Next");
  EXPECT_EQ(GC::SelectedProLevel, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentProLevel, -1), 1);
  RunFor(1.6);
  EXPECT_NE(Controller().currentReverseLevelModel->gameObject()->name().find("03"), std::string::npos);
}

// The unlocked count runs from 1 while selected and current are indexes from 0, so with 4 unlocked
// the newest level is index 3. The two flags say which way of skipping must work from there.
struct SkipCase {
  int unlocked, selected, current;
  bool skipLevelWorks, videoWorks;
};

class SkipTest : public PanelsTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, SkipsUnlockTheNextClassicLevelOnlyAtTheFrontier) {
  const SkipCase& c = GetParam();
  // Both ways of skipping start from the same state, which is set again because the first may have
  // changed it.
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "skipfailedLevel's reward" : "skipLevel");
    GC::UnlockedLevel = c.unlocked;
    GC::SelectedLevel = c.selected;
    GC::CurrentLevel = c.current;
    PlayerPrefs::DeleteAll();
    // DeleteAll also removed the fixture's setting, so the intro has to be switched off again.
    PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
    Play();
    if (video) {
      // Calls the reward directly, as if a video had been watched to its end.
      Complete().RewardedVideoComplete();
    } else {
      Complete().skipLevel();
    }
    bool works = video ? c.videoWorks : c.skipLevelWorks;
    Frames(1);
    EXPECT_EQ(SceneIndex(), works ? kMainMenuScene : kGameplayScene);
    EXPECT_EQ(GC::UnlockedLevel, c.unlocked + (works ? 1 : 0));
    EXPECT_EQ(GC::CurrentLevel, c.current + (works ? 1 : 0));
    // A refused skip must store nothing, which the -1 shows.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockedLevel, -1), works ? c.unlocked + 1 : -1);
  }
}

// skipLevel works where unlocked is selected plus one, as with 4 and 3. The video's reward works
// where selected equals current, as with 3 and 3. The four rows cover both, each alone, and
// neither.
INSTANTIATE_TEST_SUITE_P(Frontiers, SkipTest,
                         ::testing::Values(SkipCase{4, 3, 3, true, true}, SkipCase{4, 3, 1, true, false},
                                           SkipCase{5, 3, 3, false, true}, SkipCase{5, 1, 3, false, false}));

// Keys work a panel only while it is up: the level's navigator never focuses
// the driving controls, so without a panel the arrows are the vehicle's; with
// one, Return presses its first control.
TEST_F(PanelsTest, TheKeyboardWorksTheOpenPanelOnly) {
  struct Case {
    const char* panel;
    const char* first;
  } cases[] = {{"LevelPause", "Resume"}, {"LevelComplete", "Next"}, {"LevelFail", "Restart"}};
  // Press and release get a frame each; fed within one frame, the press could go unseen.
  auto key = [this](KeyCode k) {
    World::Get().input().FeedKey(k, true);
    Frames(1);
    World::Get().input().FeedKey(k, false);
    Frames(1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    SetUp();
    Play();
    RunFor(2.1);
    // Pressed with no panel up, where Return must not find a control to work.
    key(KeyCode::Return);
    ASSERT_NE(FocusNavigator::Active(), nullptr);
    EXPECT_EQ(FocusNavigator::Active()->focused(), nullptr) << "driving: the driving controls never take the focus";
    if (std::string(c.panel) == "LevelPause") Click("Pause");
    if (std::string(c.panel) == "LevelComplete") CompleteLevel();
    if (std::string(c.panel) == "LevelFail") FailLevel();
    RunFor(1.0);  // the outcome panels slide in first
    key(KeyCode::Down);  // the first key shows where the focus is
    ASSERT_NE(FocusNavigator::Active()->focused(), nullptr);
    EXPECT_EQ(FocusNavigator::Active()->focused()->name(), c.first);
    std::vector<Button*> reachable;
    // The first control alone proves little: a driving control within reach would let the arrows
    // wander off the panel.
    FocusNavigator::Reachable(reachable);
    for (Button* b : reachable) {
      EXPECT_TRUE(b->transform()->IsChildOf(Named(c.panel)->transform()))
          << b->gameObject()->name() << " is not on the panel";
    }
    key(KeyCode::Return);
    RunFor(1.6);  // Next and Restart load the level again behind their cover
    EXPECT_FALSE(Active(c.panel)) << c.first << " pressed from the keyboard";
    ASSERT_NE(FocusNavigator::Active(), nullptr);
    EXPECT_EQ(FocusNavigator::Active()->focused(), nullptr) << "the arrows drive again";
    TearDown();
  }
}

TEST_F(PanelsTest, SkipFailedLevelAsksForARewardedVideo) {
  Play();
  FailLevel();
  Click("SkipFailedLevel");
  EXPECT_TRUE(Logged("Ozmet Plugin::RewardedAd Called"));
  EXPECT_EQ(SceneIndex(), kGameplayScene) << "nothing without a watched video";
}

TEST_F(PanelsTest, FailRestartSkipsTheIntroWhileOtherRestartsLeaveTheSwitch) {
  Play();
  FailLevel();
  // Set to 1 so that the 0 found after the click must come from the fail panel's Restart.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Click("Restart");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 0);
  RunFor(1.6);
  EXPECT_EQ(SceneIndex(), kGameplayScene);
  EXPECT_FALSE(Active("LevelFail"));

  CompleteLevel();
  // The complete panel's Restart must leave this 1 alone, and it makes the reloaded level play its
  // intro, which the pause step below relies on.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Click("Restart");
  RunFor(1.6);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 1);

  RunFor(2.1);  // the intro is still flying: a click skips it, as its end stores 0
  Click("Pause");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 0);
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Click("Restart");
  // One frame is enough here, as this restart has no cover to wait for.
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 1);
  EXPECT_FALSE(Active("LevelPause")) << "the pause panel restarts at once";
}

TEST_F(PanelsTest, HomeFromEveryPanelReachesTheMenuWithTimeRunning) {
  for (const char* panel : {"LevelComplete", "LevelFail", "LevelPause"}) {
    SCOPED_TRACE(panel);
    // Reset for each panel, so a true value at the end comes from this Home click.
    GC::GarageOn = false;
    Play();
    RunFor(2.1);
    if (std::string(panel) == "LevelComplete") CompleteLevel();
    if (std::string(panel) == "LevelFail") FailLevel();
    if (std::string(panel) == "LevelPause") Click("Pause");
    ASSERT_TRUE(Active(panel));
    EXPECT_LT(Time::timeScale(), 1e-3) << "the open panel holds the game";
    log_->Clear();  // the scene asked for the same at its start
    Click("Home");
    EXPECT_TRUE(Logged("Ozmet Plugin::HideLargeBanner Called")) << "the panel's rectangle goes with it";
    RunFor(1.6);
    EXPECT_EQ(SceneIndex(), kMainMenuScene);
    EXPECT_TRUE(GC::GarageOn);
    EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
  }
}

TEST_F(PanelsTest, ResumeShowsTheInterfaceBeforeTimeRunsAgain) {
  Play();
  RunFor(2.1);
  Click("Pause");
  // The pause slows time to a millionth rather than to zero.
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1e-6);
  auto* group = Named("GameplayUI")->GetComponent<CanvasGroup>();
  EXPECT_EQ(group->alpha(), 0.0f);
  // What the interface showed at the moment the game was let run again.
  struct Witness {
    CanvasGroup* group;
    float alphaWhenResumed = -1.0f;
    void OnPause(bool paused) {
      if (!paused) alphaWhenResumed = group->alpha();
    }
  } witness{group};
  EventsManager::onPauseEverything.Subscribe(EventsManager::OnPauseEverything::Bind<&Witness::OnPause>(&witness));
  log_->Clear();
  Click("Resume");
  // The binding holds the address of a local variable, so it must be removed before the test ends.
  EventsManager::onPauseEverything.Unsubscribe(EventsManager::OnPauseEverything::Bind<&Witness::OnPause>(&witness));
  EXPECT_EQ(witness.alphaWhenResumed, 1.0f) << "the interface is back before time runs";
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
  EXPECT_TRUE(Logged("Ozmet Plugin::ShowBanner Called"));
  RunFor(2.1);
  EXPECT_TRUE(Logged("Ozmet Plugin::InterstitialAd Called")) << "the pause panel's interstitial comes anyway";
}

TEST_F(PanelsTest, AnOddSelectionRequestsTheFailInterstitialAtOnce) {
  for (int selected : {0, 3}) {
    GC::SelectedLevel = selected;
    Play();
    Controller().GameFail();
    // The panel rises at about 3 s. Clearing the log at 2.9 and looking at 3.1 leaves only what
    // was requested as it opened: an interstitial for selection 3, none for 0, and the large
    // banner for both.
    RunFor(2.9);
    log_->Clear();
    RunFor(0.2);
    ASSERT_TRUE(Active("LevelFail"));
    EXPECT_EQ(Logged("Ozmet Plugin::InterstitialAd Called"), selected == 3) << selected;
    EXPECT_TRUE(Logged("Ozmet Plugin::ShowLargeBanner Called"));
  }
}

}  // namespace
}  // namespace busway
