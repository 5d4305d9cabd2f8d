// What a finished level earns and keeps: stars from the time, the best time,
// the coins, and what a damaged store reads as.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/preferences.h"
#include "game/state/coin_balance.h"
#include "game/state/game_state.h"
#include "game/state/level_results.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Mode numbers, in the order of the names that go into the keys.
constexpr int kClassic = 0, kPro = 1, kReverse = 2;

class LevelResultsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    // An explicit zero lets a test read the balance as exactly what was earned. Without the key,
    // the first payment would be added to the starting grant.
    PlayerPrefs::SetInt("coins", 0);
  }
  // A missing balance reads as -1 and so can't pass for an empty one.
  static int Coins() { return PlayerPrefs::GetInt("coins", -1); }
};

TEST(LevelResultKeys, NameTheModeAndTheTwoDigitNumber) {
  EXPECT_EQ(LevelResults::BestKey(kClassic, 1), "Best.Classic.01");
  EXPECT_EQ(LevelResults::StarsKey(kPro, 12), "Stars.Pro.12");
  EXPECT_EQ(LevelResults::StarsKey(kReverse, 40), "Stars.Reverse.40");
  // An unknown mode or a level number out of range gives an empty key, which callers can tell from
  // a real one.
  for (auto [mode, number] : {std::pair{3, 1}, {-1, 1}, {kClassic, 0}, {kClassic, 41}}) {
    EXPECT_EQ(LevelResults::BestKey(mode, number), "") << mode << " " << number;
  }
}

TEST(LevelStars, ComeFromTheTimeAgainstTheDurationAndACleanDrive) {
  // Times are in milliseconds and durations in seconds. For 60 s the limits are 60000 ms for two
  // stars and 40000 ms for three, both inclusive, and the third star also needs a clean drive. A
  // negative time is simply below both limits.
  const struct {
    int timeMs, duration;
    bool clean;
    int stars;
  } cases[] = {
      {60001, 60, true, 1},   // over the duration: any finish is one star
      {60000, 60, true, 2},   // within it
      {40001, 60, true, 2},   // not quite quick enough for three
      {40000, 60, true, 3},   // two thirds, clean
      {40000, 60, false, 2},  // quick but not clean
      {1000, 0, true, 1},     // no duration to beat
      {-5, 60, true, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelResults::StarsFor(c.timeMs, c.duration, c.clean), c.stars)
        << c.timeMs << " ms of " << c.duration << " s, clean " << c.clean;
  }
}

TEST_F(LevelResultsTest, AFirstFinishPaysAndKeepsItsTimeAndStars) {
  // For 30 s the three-star limit is 20000 ms, so 25000 ms earns two stars even though the drive
  // is clean. The payment is the first-finish sum plus two stars' worth.
  DriveResult r = LevelResults::Record(kClassic, 1, 25000, 30, true);
  EXPECT_EQ(r.stars, 2);
  EXPECT_TRUE(r.newBest);
  EXPECT_EQ(r.coinsEarned, LevelResults::kFirstFinishCoins + 2 * LevelResults::kCoinsPerStar);
  EXPECT_EQ(Coins(), r.coinsEarned);
  EXPECT_EQ(PlayerPrefs::GetInt("Best.Classic.01"), 25000);
  EXPECT_EQ(PlayerPrefs::GetInt("Stars.Classic.01"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("Best.Pro.01")) << "each mode keeps its own";
}

TEST_F(LevelResultsTest, LaterDrivesPayOnlyForNewStarsAndNeverLowerWhatIsKept) {
  LevelResults::Record(kPro, 7, 25000, 30, true);  // 2 stars
  int afterFirst = Coins();

  // Past the 30000 ms limit this drive earns one star, fewer than the two kept, so nothing is paid
  // or overwritten. The result still carries the kept best time.
  DriveResult slower = LevelResults::Record(kPro, 7, 40000, 30, true);
  EXPECT_EQ(slower.stars, 1);
  EXPECT_FALSE(slower.newBest);
  EXPECT_EQ(slower.bestMs, 25000);
  EXPECT_EQ(slower.coinsEarned, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Stars.Pro.07"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Best.Pro.07"), 25000);

  // Below 20000 ms this is worth three stars. Two were already paid for, so only the third is
  // paid, without the first-finish sum.
  DriveResult faster = LevelResults::Record(kPro, 7, 19000, 30, true);
  EXPECT_EQ(faster.stars, 3);
  EXPECT_TRUE(faster.newBest);
  EXPECT_EQ(faster.coinsEarned, LevelResults::kCoinsPerStar) << "one star more than before";
  EXPECT_EQ(Coins(), afterFirst + LevelResults::kCoinsPerStar);
  EXPECT_EQ(PlayerPrefs::GetInt("Best.Pro.07"), 19000);

  // An equal time is no new best; it has to be lower.
  DriveResult again = LevelResults::Record(kPro, 7, 19000, 30, true);
  EXPECT_EQ(again.coinsEarned, 0) << "the same drive twice earns once";
  EXPECT_FALSE(again.newBest);
}

TEST_F(LevelResultsTest, DamagedValuesReadInRangeAndAreNotLost) {
  // Reading limits stars to 0 to 3, so 7 reads as 3, but the stored number itself stays.
  PlayerPrefs::SetInt("Stars.Classic.03", 7);
  PlayerPrefs::SetInt("Best.Classic.03", -20);
  EXPECT_EQ(LevelResults::Stars(kClassic, 3), 3);
  EXPECT_EQ(LevelResults::BestMs(kClassic, 3), 0) << "a non-positive best is no best";
  // Over the duration, this drive is worth one star, below the three that 7 reads as. Its time is
  // still kept, since the stored -20 counts as no best at all.
  DriveResult r = LevelResults::Record(kClassic, 3, 50000, 30, true);
  EXPECT_TRUE(r.newBest);
  EXPECT_EQ(r.coinsEarned, 0) << "three stars are already kept: not a first finish, nothing new";
  EXPECT_EQ(PlayerPrefs::GetInt("Stars.Classic.03"), 7) << "kept as stored";
  EXPECT_EQ(PlayerPrefs::GetInt("Best.Classic.03"), 50000);

  PlayerPrefs::SetInt("Stars.Classic.04", -3);
  EXPECT_EQ(LevelResults::Stars(kClassic, 4), 0);
  // A value of the wrong type reads as no stars.
  PlayerPrefs::SetString("Stars.Classic.05", "three");
  EXPECT_EQ(LevelResults::Stars(kClassic, 5), 0);
}

TEST_F(LevelResultsTest, ALevelOutsideTheModesKeepsNothing) {
  // A quick, clean drive that would pay on a real level: here neither coins nor a best time may be
  // written.
  DriveResult r = LevelResults::Record(kClassic, 41, 1000, 30, true);
  EXPECT_EQ(r.coinsEarned, 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("Best.Classic.41"));
}

TEST_F(LevelResultsTest, TheBalanceSaturatesAndStartsFromTheFirstGrant) {
  // Ten below the largest int, adding 100 would overflow; the balance stops at the maximum
  // instead.
  PlayerPrefs::SetInt("coins", std::numeric_limits<int>::max() - 10);
  EXPECT_EQ(CoinBalance::Add(100), std::numeric_limits<int>::max());

  PlayerPrefs::DeleteKey("coins");
  EXPECT_EQ(CoinBalance::Add(75), CoinBalance::kStartingCoins + 75)
      << "coins earned before the menu ever showed the balance add to the starting grant";

  // Spending is all or nothing: one coin short leaves the balance untouched, while the exact sum
  // is allowed and empties it.
  PlayerPrefs::SetInt("coins", 299);
  EXPECT_FALSE(CoinBalance::Spend(300));
  EXPECT_EQ(Coins(), 299);
  EXPECT_TRUE(CoinBalance::Spend(299));
  EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace busway
