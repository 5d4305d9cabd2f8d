#pragma once
// ResultsBoard: the results on the complete panel. The moment the level is
// completed it scores the drive (the driving figures' time, the level's
// duration, whether the vehicle drove clean), keeps what the drive earned
// (LevelResults) and writes the panel's lines: the time, the best, a star
// for each star won and the coins earned. Written then, while the panel is
// still closed, so its first frame carries them.
//
// It sits on an object of its own, like the driving figures, since the
// driving interface is switched off at the end of a level.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/state/level_results.h"

namespace busway {

class ResultsBoard : public Component {
 public:
  Ref<Text> resultTime, bestTime, coinsEarned;
  std::vector<Ref<GameObject>> stars;  // ResultStar1 ... ResultStar3

  // The watched "GET 2X COINS" offer: the coins this drive earned are paid
  // again, once, and the line shows the doubled sum.
  void PayAgain();

  // What the finished drive earned; empty until the level is completed.
  const std::optional<DriveResult>& result() const { return result_; }

  // "Best 0:40.1", with "New best" when this drive set it.
  static std::string BestLine(const DriveResult& result);
  // "+75 coins".
  static std::string CoinsLine(int coins);

  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  void Score();
  void Show(const DriveResult& result);

  std::optional<DriveResult> result_;
  bool paidAgain_ = false;
};

}  // namespace busway
