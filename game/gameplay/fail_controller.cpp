#include "game/gameplay/fail_controller.h"

#include "engine/core/preferences.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/game_constants.h"
#include "game/state/loading_cover.h"
#include "game/state/pref_keys.h"

namespace busway {

Routine FailController::LoadingAnimation() { return LoadingCover::Exit(LoadingCover::kReloadActiveScene); }
Routine FailController::HomeLoadingAnimation() { return LoadingCover::Exit(1); }

void FailController::RestartPressed() {
  // A retry goes straight back to driving: the intro was seen on the way in.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
  if (loadingCanvas) loadingCanvas->SetActive(true);
  StartCoroutine(LoadingAnimation());
}

void FailController::HomePressed() {
  GameConstants::GarageOn = true;
  OzmetAdsManager::HideLargeBanner();
  if (loadingCanvas) loadingCanvas->SetActive(true);
  StartCoroutine(HomeLoadingAnimation());
}

}  // namespace busway
