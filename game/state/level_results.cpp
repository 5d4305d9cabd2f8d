/*
 * Scores a finished drive and stores its best time and stars in PlayerPrefs under one pair of keys
 * per mode and level. Record rates the drive, reads what was kept, writes only improvements and
 * pays coins for the gain. Readers and Record share one range check, in which an empty key stands
 * for an unknown mode or number.
 */
#include "game/state/level_results.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/state/coin_balance.h"

namespace busway {
namespace {

constexpr int kLevelsPerMode = 40;

std::string Key(const char* kind, int mode, int number) {
  std::string name = LevelResults::ModeName(mode);
  // The empty string marks a level that does not exist, and callers test for it before they touch
  // storage. Level 7 of mode 0 gives "Best.Classic.07".
  if (name.empty() || number < 1 || number > kLevelsPerMode) return {};
  char key[48];
  std::snprintf(key, sizeof key, "%s.%s.%02d", kind, name.c_str(), number);
  return key;
}

}  // namespace

std::string LevelResults::ModeName(int mode) {
  switch (mode) {
    case 0: return "Classic";
    case 1: return "Pro";
    case 2: return "Reverse";
    default: return {};
  }
}

std::string LevelResults::BestKey(int mode, int number) { return Key("Best", mode, number); }
std::string LevelResults::StarsKey(int mode, int number) { return Key("Stars", mode, number); }

int LevelResults::StarsFor(int timeMs, int durationSeconds, bool clean) {
  int64_t time = std::max(timeMs, 0);
  int64_t duration = static_cast<int64_t>(std::max(durationSeconds, 0)) * 1000;
  if (time > duration) return 1;
  // Multiplying both sides avoids rounding, and 64 bits keep the products from overflowing. With
  // 90 s, 60000 ms still earns 3 stars (180000 against 180000), 60001 ms earns 2, and 90001 ms has
  // already returned 1.
  if (!clean || time * 3 > duration * 2) return 2;
  return 3;
}

int LevelResults::Stars(int mode, int number) {
  std::string key = StarsKey(mode, number);
  if (key.empty()) return 0;
  return std::clamp(PlayerPrefs::GetInt(key, 0), 0, kMaxStars);
}

int LevelResults::BestMs(int mode, int number) {
  std::string key = BestKey(mode, number);
  if (key.empty()) return 0;
  return std::max(PlayerPrefs::GetInt(key, 0), 0);
}

DriveResult LevelResults::Record(int mode, int number, int timeMs, int durationSeconds, bool clean) {
  DriveResult result;
  // A best of 0 would read as no best at all.
  result.timeMs = std::max(timeMs, 1);
  result.stars = StarsFor(result.timeMs, durationSeconds, clean);
  std::string starsKey = StarsKey(mode, number), bestKey = BestKey(mode, number);
  if (starsKey.empty()) {
    Log::Warning("Level results: no level " + std::to_string(number) + " in mode " + std::to_string(mode) +
                 "; nothing kept");
    result.bestMs = result.timeMs;
    return result;
  }
  // Read before the writes below: the first-finish test and the star difference need the values
  // from before this drive.
  int keptStars = Stars(mode, number), keptBest = BestMs(mode, number);
  bool firstFinish = keptStars == 0 && keptBest == 0;
  result.newBest = keptBest == 0 || result.timeMs < keptBest;
  result.bestMs = result.newBest ? result.timeMs : keptBest;
  if (result.newBest) PlayerPrefs::SetInt(bestKey, result.timeMs);
  // A damaged value above 3 reads as 3, so it is never written over: nothing is lost.
  if (result.stars > keptStars) PlayerPrefs::SetInt(starsKey, result.stars);
  // A first finish with 2 stars pays 50 + 2 * 25 = 100; a later 3-star drive pays 25, and
  // repeating it pays 0.
  result.coinsEarned = (firstFinish ? kFirstFinishCoins : 0) + kCoinsPerStar * std::max(result.stars - keptStars, 0);
  if (result.coinsEarned > 0) CoinBalance::Add(result.coinsEarned);
  return result;
}

}  // namespace busway
