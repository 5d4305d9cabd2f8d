// The complete panel's results: the stars the drive won, its time and the
// best, the coins, kept under the level that was driven.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/time.h"
#include "game/gameplay/driving_hud.h"
#include "game/gameplay/level_model.h"
#include "game/gameplay/results_board.h"
#include "game/state/level_results.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

class ResultsTest : public testing::GameplayTest {
 protected:
  // Polls for the panel and returns as soon as it is active, so it may still be sliding in;
  // DriveAgain allows for that before it clicks.
  void FinishAndWait() {
    Finish();
    for (int i = 0; i < 600 && !Active("LevelComplete"); ++i) Frames(1);
    ASSERT_TRUE(Active("LevelComplete"));
  }
  // Restart from the complete panel once it has risen into place, and wait
  // out both loading covers.
  void DriveAgain() {
    RunFor(1.2);
    Click("Restart");
    // 1.6 s for the cover in front of the reload, then 2.1 s for the one the new scene starts
    // with.
    RunFor(1.6 + 2.1);
  }
  static std::string TextOf(const std::string& name) {
    auto text = UiDriver::TextOf(name);
    return text ? *text : "(none)";
  }
  static int StarsShown() {
    int shown = 0;
    // Active gives a bool, which adds 1 for each star shown.
    for (const char* star : {"ResultStar1", "ResultStar2", "ResultStar3"}) shown += Active(star);
    return shown;
  }
};

TEST_F(ResultsTest, TheStarsShownAreTheStarsWonAndKept) {
  // A clean drive earns 3 stars. Slowed time or a replay costs one, running over the level's
  // duration leaves 1, and a pause costs nothing although it also changes the time scale.
  const struct {
    const char* drive;
    std::function<void()> play;
    int stars;
  } cases[] = {
      {"a short clean drive", [this] { HoldKey(KeyCode::Up, 1.0); }, 3},
      {"slow motion for a moment",
       [this] {
         HoldKey(KeyCode::Up, 1.0);
         Time::set_timeScale(0.2);
         Frames(5);
         Time::set_timeScale(1.0);
       },
       2},
      {"a recording played back",
       [this] {
         VehicleRecorder::StartStopRecord();
         HoldKey(KeyCode::Up, 1.0);
         VehicleRecorder::StartStopReplay();
         Frames(5);
       },
       2},
      {"a pause on the way", [this] {
         HoldKey(KeyCode::Up, 1.0);
         Click("Pause");
         RunFor(1.0);
         Click("Resume");
         Frames(2);
       },
       3},
      {"past the level's duration",
       [this] {
         HoldKey(KeyCode::Up, 0.5);
         // The limit is read from the loaded level, so the case holds if the level's duration is
         // changed.
         RunFor(FindObjectOfType<LevelModel>()->timeDuration + 1.0);  // the level's own time, and a second
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    // Makes each case a first finish with no earlier best, which the first-finish coins below
    // depend on. It also removes the intro setting, so that is stored again.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
    PlayPastCover();
    c.play();
    FinishAndWait();
    EXPECT_EQ(StarsShown(), c.stars);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars.Classic.01"), c.stars);
    const DriveResult& result = *FindObjectOfType<ResultsBoard>()->result();
    EXPECT_EQ(result.timeMs, PlayerPrefs::GetInt("Best.Classic.01"));
    // The clock, the result and the stored best must agree to the millisecond, so the time shown
    // cannot differ from the one kept.
    EXPECT_EQ(result.timeMs, std::lround(FindObjectOfType<DrivingHud>()->driveSeconds() * 1000.0));
    EXPECT_EQ(TextOf("ResultTime"), "Time " + DrivingHud::DriveTime(result.timeMs / 1000.0f)) << "the time kept";
    EXPECT_EQ(TextOf("BestTime"), ResultsBoard::BestLine(result));
    int paid = LevelResults::kFirstFinishCoins + c.stars * LevelResults::kCoinsPerStar;
    EXPECT_EQ(TextOf("CoinsEarned"), "+" + std::to_string(paid) + " coins");
  }
}

TEST_F(ResultsTest, AFasterRunLowersTheBestAndASlowerOneKeepsIt) {
  PlayPastCover();
  HoldKey(KeyCode::Up, 0.5);
  // Idle time after the first move counts, so this run takes more than 4 s and leaves room for a
  // faster one.
  RunFor(4.0);
  FinishAndWait();
  int first = PlayerPrefs::GetInt("Best.Classic.01");
  EXPECT_GT(first, 4000);
  DriveAgain();

  HoldKey(KeyCode::Up, 0.5);
  FinishAndWait();
  int second = PlayerPrefs::GetInt("Best.Classic.01");
  EXPECT_LT(second, first);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(TextOf("BestTime").rfind("New best ", 0), 0u) << TextOf("BestTime");
  EXPECT_EQ(TextOf("CoinsEarned"), "+0 coins") << "no first finish and no star more";
  DriveAgain();

  HoldKey(KeyCode::Up, 0.5);
  // Two idle seconds make this run slower than the second one, so the stored best must stay and
  // the line must lose its "New".
  RunFor(2.0);
  FinishAndWait();
  EXPECT_EQ(PlayerPrefs::GetInt("Best.Classic.01"), second);
  EXPECT_EQ(TextOf("BestTime"), "Best " + DrivingHud::DriveTime(second / 1000.0f));
}

TEST_F(ResultsTest, EachModeKeepsTheLevelThatWasDriven) {
  // Classic and Pro are selected through the stored index, counted from 0, so 2 is kept under 03
  // and 4 under 05. Reverse is set in its fields and counts from 1, so 5 is kept under 05.
  const struct {
    int mode;
    std::function<void()> select;
    const char* key;
  } cases[] = {
      {kModeClassic, [] { PlayerPrefs::SetInt(PrefKeys::SelectedLevel, 2); }, "Stars.Classic.03"},
      {kModePro, [] { PlayerPrefs::SetInt(PrefKeys::SelectedProLevel, 4); }, "Stars.Pro.05"},
      // Reverse moves its selection on at completion; the level driven keeps the stars.
      {kModeReverse, [] { GameConstants::ReverseLevel = GameConstants::UnlockedReverseLevel = 5; }, "Stars.Reverse.05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    GameConstants::ModeID = c.mode;
    c.select();
    PlayPastCover();
    // Finishes without driving at all, which still counts as a clean run and earns 3 stars.
    FinishAndWait();
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 3);
  }
}

}  // namespace
}  // namespace busway
