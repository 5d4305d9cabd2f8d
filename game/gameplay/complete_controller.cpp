#include "game/gameplay/complete_controller.h"

#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/game_constants.h"
#include "game/state/loading_cover.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {
using GC = GameConstants;
constexpr int kMainMenu = 1;

// Adds one to a frontier or selection and stores it.
void Advance(int& value, std::string_view key) {
  // The reference changes the live value and the key its stored copy, so callers must pass a
  // matching pair.
  ++value;
  PlayerPrefs::SetInt(key, value);
}
}  // namespace

void CompleteController::ShowCover() {
  if (loadingCanvas) loadingCanvas->SetActive(true);
}

Routine CompleteController::LoadingAnimation() { return LoadingCover::Exit(LoadingCover::kReloadActiveScene); }

Routine CompleteController::HomeLoadingAnimation() {
  // GarageOn is set by the callback given to the exit, not when the routine is created.
  return LoadingCover::Exit(kMainMenu, [] { GC::GarageOn = true; });
}

void CompleteController::GoHomeCovered() {
  ShowCover();
  StartCoroutine(HomeLoadingAnimation());
}

// After a mode's last level there is no next one: the menu opens on the
// mode's level panel, where the player picks what to play.
void CompleteController::GoToLevelPanelCovered() {
  ShowCover();
  StartCoroutine(LoadingCover::Exit(kMainMenu, [] {
    GC::GarageOn = false;
    GC::ShowModeLevels = true;
  }));
}

void CompleteController::NextPressed() {
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  // Reverse moved its selection on at completion: past the last, the last was played.
  if (GC::ModeID == kModeReverse && GC::ReverseLevel > kLastLevelIndex + 1) {
    GC::ReverseLevel = kLastLevelIndex + 1;
    GoToLevelPanelCovered();
    return;
  }
  if (GC::ModeID == kModeClassic) {
    if (GC::SelectedLevel > kLastLevelIndex) {
      GoHomeCovered();
      return;
    }
    if (GC::SelectedLevel == kLastLevelIndex) {
      GoToLevelPanelCovered();
      return;
    }
    if (GC::CurrentLevel == GC::SelectedLevel) Advance(GC::CurrentLevel, PrefKeys::CurrentLevel);
    Advance(GC::SelectedLevel, PrefKeys::SelectedLevel);
  } else {
    // Reverse moves its own selection at completion; it still walks the Pro fields here.
    if (GC::SelectedProLevel > kLastLevelIndex) {
      GoHomeCovered();
      return;
    }
    if (GC::ModeID == kModePro && GC::SelectedProLevel == kLastLevelIndex) {
      GoToLevelPanelCovered();
      return;
    }
    if (GC::CurrentProLevel == GC::SelectedProLevel) Advance(GC::CurrentProLevel, PrefKeys::CurrentProLevel);
    Advance(GC::SelectedProLevel, PrefKeys::SelectedProLevel);
  }
  ShowCover();
  StartCoroutine(LoadingAnimation());
}

void CompleteController::RestartPressed() {
  ShowCover();
  StartCoroutine(LoadingAnimation());
}

void CompleteController::HomePressed() {
  OzmetAdsManager::HideLargeBanner();
  GoHomeCovered();
}

void CompleteController::skipLevel() {
  // Only the level just below the unlocked one can be skipped: with 4 selected and 5 unlocked, 6
  // is unlocked. A second call then finds 6 against 5 and does nothing.
  if (GC::UnlockedLevel != GC::SelectedLevel + 1) return;
  Advance(GC::CurrentLevel, PrefKeys::CurrentLevel);
  Advance(GC::UnlockedLevel, PrefKeys::UnlockedLevel);
  SceneManager::LoadScene(kMainMenu);
}

void CompleteController::skipfailedLevel() {
  // The panel may be gone by the time the ad reports back, so the callback holds a Ref and tests
  // it.
  Ref<CompleteController> self(this);
  OzmetAdsManager::ShowRewardedAd([self] { if (self) self->RewardedVideoComplete(); }, nullptr);
}

void CompleteController::RewardedVideoComplete() { VideoWatchedForNextLevel(); }

void CompleteController::VideoWatchedForNextLevel() {
  // Advancing breaks this equality, so a repeated reward for the same selection unlocks nothing
  // more.
  if (GC::CurrentLevel != GC::SelectedLevel) return;
  Advance(GC::CurrentLevel, PrefKeys::CurrentLevel);
  Advance(GC::UnlockedLevel, PrefKeys::UnlockedLevel);
  SceneManager::LoadScene(kMainMenu);
}

}  // namespace busway
