/*
 * Each button takes the large banner down, then Resume closes the panel while Restart and Home
 * load a scene.
 */
#include "game/gameplay/pause_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "sdk/ads/ad_position.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"

namespace busway {

void PauseController::ResumePressed() {
  OzmetAdsManager::HideLargeBanner();
  // The interface comes back first; closing the panel then lets the game run.
  EventsManager::DoFireGameplayUIEvent(true);
  // Deactivating the panel runs OutcomePanel::OnDisable, which fires the pause event with false;
  // nothing else in this handler unfreezes the game.
  gameObject()->SetActive(false);
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), static_cast<int>(AdPosition::Bottom));
}

void PauseController::RestartPressed() {
  OzmetAdsManager::HideLargeBanner();
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void PauseController::HomePressed() {
  // Set directly, ahead of the load, so Home doesn't depend on the panel's closing event.
  Time::set_timeScale(1.0);
  OzmetAdsManager::HideLargeBanner();
  GameConstants::GarageOn = true;
  SceneManager::LoadScene(1);
}

}  // namespace busway
