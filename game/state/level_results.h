#pragma once
// LevelResults: what a finished level earns and what is kept of it.
//
// Stars, from the drive's time against the level's duration (seconds):
//   1 star   any finish;
//   2 stars  a finish within the duration;
//   3 stars  a clean finish (nothing touched, no slow motion, no replay)
//            within two thirds of the duration.
// Kept per mode and level: the best time in milliseconds under
// "Best.<Mode>.<NN>" and the most stars under "Stars.<Mode>.<NN>" (Mode
// Classic, Pro or Reverse; NN 01 ... 40). A first finish of a level pays
// kFirstFinishCoins, and each star won there for the first time kCoinsPerStar
// more, into the coin balance.
//
// Stored values are read defensively: stars outside 0 ... 3 are clamped, a
// best of 0 or less is no best. A worse drive never lowers what is kept.

#include <string>

namespace busway {

struct DriveResult {
  int stars = 0;         // won by this drive, 1 ... 3
  int timeMs = 0;        // this drive's time
  int bestMs = 0;        // the best after this drive
  bool newBest = false;  // this drive set it
  int coinsEarned = 0;
};

class LevelResults {
 public:
  static constexpr int kMaxStars = 3;
  static constexpr int kFirstFinishCoins = 50;
  static constexpr int kCoinsPerStar = 25;

  // "Classic", "Pro", "Reverse"; empty for any other mode number.
  static std::string ModeName(int mode);
  // "Best.Classic.01"; empty when the mode or the number is out of range.
  static std::string BestKey(int mode, int number);
  static std::string StarsKey(int mode, int number);

  static int StarsFor(int timeMs, int durationSeconds, bool clean);
  // What is kept: stars clamped into 0 ... 3; 0 when there is no best time.
  static int Stars(int mode, int number);
  static int BestMs(int mode, int number);

  // Keeps a finished drive of level `number` (1-based) of `mode` and pays
  // its coins. A mode or number out of range keeps nothing (logged).
  static DriveResult Record(int mode, int number, int timeMs, int durationSeconds, bool clean);
};

}  // namespace busway
