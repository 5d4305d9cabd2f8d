/*
 * Update polls the completion flags and calls Score once; the stored result_ then blocks further
 * scoring and is what PayAgain later relies on. Score gathers the figures from objects found in
 * the scene, has LevelResults record them and passes the outcome to Show. Times travel as whole
 * milliseconds and become text only when a line is written.
 */
#include "game/gameplay/results_board.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/content/level_route.h"
#include "game/gameplay/clean_drive.h"
#include "game/gameplay/driving_hud.h"
#include "game/gameplay/level_model.h"
#include "game/state/coin_balance.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {

using GC = GameConstants;

// An unset text reference is skipped, so a panel may lack any of these lines.
void Write(Ref<Text>& text, std::string line) {
  if (text) text->set_text(std::move(line));
}

std::string TimeOf(int ms) { return DrivingHud::DriveTime(static_cast<float>(ms) / 1000.0f); }

}  // namespace

std::string ResultsBoard::BestLine(const DriveResult& result) {
  return (result.newBest ? "New best " : "Best ") + TimeOf(result.bestMs);
}

std::string ResultsBoard::CoinsLine(int coins) { return "+" + std::to_string(coins) + " coins"; }

void ResultsBoard::Update() {
  if (!result_ && GC::isComplete && !GC::isFailed) Score();
}

void ResultsBoard::Score() {
  auto* route = FindObjectOfType<LevelRoute>();
  auto* model = FindObjectOfType<LevelModel>();
  auto* hud = FindObjectOfType<DrivingHud>();
  auto* clean = FindObjectOfType<CleanDrive>();
  // CleanDrive is not required: without one the drive is still scored, but as not clean.
  if (!route || !model || !hud) {
    Log::Warning("ResultsBoard: no level or drive to score; nothing kept");
    // Storing an empty result stops Update from searching and warning again every frame.
    result_ = DriveResult{};
    return;
  }
  // Rounding matters because 40.1f is slightly below 40.1: truncation would give 40099 ms, lround
  // gives 40100.
  int ms = static_cast<int>(std::lround(static_cast<double>(hud->driveSeconds()) * 1000.0));
  result_ = LevelResults::Record(static_cast<int>(route->mode), route->number, ms, model->timeDuration,
                                 clean && clean->clean());
  Log::Info("Level result: " + LevelResults::ModeName(static_cast<int>(route->mode)) + " " +
            std::to_string(route->number) + ", " + std::to_string(result_->stars) + " stars in " +
            TimeOf(result_->timeMs) + ", " + BestLine(*result_) + ", " + CoinsLine(result_->coinsEarned));
  Show(*result_);
}

void ResultsBoard::Show(const DriveResult& result) {
  Write(resultTime, "Time " + TimeOf(result.timeMs));
  Write(bestTime, BestLine(result));
  Write(coinsEarned, CoinsLine(result.coinsEarned));
  for (size_t i = 0; i < stars.size(); ++i) {
    // With two stars won, indexes 0 and 1 are switched on and index 2 is switched off.
    if (GameObject* star = stars[i].get()) star->SetActive(static_cast<int>(i) < result.stars);
  }
}

void ResultsBoard::PayAgain() {
  // Nothing is paid before scoring, a second time, or for a drive that earned no coins.
  if (!result_ || paidAgain_ || result_->coinsEarned <= 0) return;
  paidAgain_ = true;
  CoinBalance::Add(result_->coinsEarned);
  Log::Info("Level result: the coins doubled, " + CoinsLine(result_->coinsEarned) + " more");
  // For 75 coins the balance grows by another 75 while the line reads "+150 coins"; result_ itself
  // keeps 75.
  Write(coinsEarned, CoinsLine(2 * result_->coinsEarned));
}

void ResultsBoard::RemapRefs(const RefRemap& remap) {
  remap(resultTime);
  remap(bestTime);
  remap(coinsEarned);
  remap.All(stars);
}

}  // namespace busway
