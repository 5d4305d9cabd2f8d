#include "game/gameplay/ui_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/preferences.h"
#include "engine/ui/text.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "sdk/ads/ad_position.h"
#include "game/gameplay/complete_controller.h"
#include "game/gameplay/results_board.h"
#include "game/services/cs_utility.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {
using GC = GameConstants;

void SetText(const Ref<GameObject>& object, std::string text) {
  if (!object) return;
  if (auto* label = object->GetComponentInChildren<Text>(true)) label->set_text(std::move(text));
}
}  // namespace

void UIController::SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

void UIController::OnEnable() { SubscribeEvents(); }
void UIController::OnDisable() { UnsubscribeEvents(); }
void UIController::Start() { UpdateCoinText(); }

void UIController::SubscribeEvents() {
  EventsManager::onGearChanged.Subscribe(EventsManager::OnGearChange::Bind<&UIController::OnGearChange>(this));
  EventsManager::onGameplayUI.Subscribe(EventsManager::OnGameplayUI::Bind<&UIController::ChangeGameplayUI>(this));
}

void UIController::UnsubscribeEvents() {
  EventsManager::onGearChanged.Unsubscribe(EventsManager::OnGearChange::Bind<&UIController::OnGearChange>(this));
  EventsManager::onGameplayUI.Unsubscribe(EventsManager::OnGameplayUI::Bind<&UIController::ChangeGameplayUI>(this));
}

// The level being played, 1-based. Reverse keeps its own 1-based selection,
// which moves on when a level is completed: it is read while the level plays.
// Classic and Pro read the stored selection first, as the gameplay controller
// does when it picks the level, so a level started without the menu (at
// scene 2) is named as the one built, not as the in-memory default.
int UIController::PlayingLevelNumber() {
  auto stored = [](std::string_view key, int fallback) {
    return 1 + std::clamp(PlayerPrefs::GetInt(key, fallback), 0, CompleteController::kLastLevelIndex);
  };
  switch (GC::ModeID) {
    case kModeClassic: return stored(PrefKeys::SelectedLevel, GC::SelectedLevel);
    case kModeReverse: return GC::ReverseLevel;
    default: return stored(PrefKeys::SelectedProLevel, GC::SelectedProLevel);
  }
}

const char* UIController::ModeName(int mode) {
  switch (mode) {
    case kModeClassic: return "Classic";
    case kModeReverse: return "Reverse";
    default: return "Pro";
  }
}

void UIController::UpdateCoinText() {
  if (!levelShown_) {
    level_ = PlayingLevelNumber();
    levelShown_ = true;
  }
  SetText(selectedLevel, "Level." + std::to_string(level_));
  SetText(dialogLevelText, std::string(ModeName(GC::ModeID)) + " level " + std::to_string(level_));
}

// The choice is kept in three places: the vehicle settings, GameConstants and the preferences. A
// value other than the two known modes reaches only the vehicle settings, leaving the stored
// choice and the visible controls as they were.
void UIController::ChangeController(int mobileController) {
  VehicleSettings::set_mobileController(mobileController);
  if (mobileController == kControlSteering) {
    GC::ControllerMode = kControlSteering;
    PlayerPrefs::SetInt(PrefKeys::ControlMode, kControlSteering);
    SetActive(steering, true);
    SetActive(arrows, false);
  } else if (mobileController == kControlArrows) {
    GC::ControllerMode = kControlArrows;
    PlayerPrefs::SetInt(PrefKeys::ControlMode, kControlArrows);
    SetActive(steering, false);
    SetActive(arrows, true);
  }
}

// Only the alpha changes; the group's object stays active.
void UIController::ChangeGameplayUI(bool isVisible) {
  if (_uiModel && _uiModel->gameplayUI) _uiModel->gameplayUI->set_alpha(isVisible ? 1.0f : 0.0f);
}

void UIController::OnGearChange(int gear) {
  FollowCamera* camera = FollowCamera::current();
  CanvasGroup* buttons = _uiModel ? _uiModel->gameplayButtons.get() : nullptr;
  switch (gear) {
    case 0:
      if (camera) camera->useOrbit = true;
      if (buttons) buttons->set_alpha(1.0f);
      break;
    // Gear 1 leaves useOrbit alone, so the camera keeps whatever gear 0 or 2 set last. Going 0, 1
    // keeps the orbit on; going 2, 1 keeps it off.
    case 1:
      if (buttons) buttons->set_alpha(0.0f);
      break;
    case 2:
      if (camera) camera->useOrbit = false;
      if (buttons) buttons->set_alpha(1.0f);
      break;
    default: break;
  }
}

// True when either selection is odd, whichever mode is being played: 2 and 3 give true, 2 and 4
// give false.
bool UIController::OddSelection() { return (GC::SelectedLevel & 1) != 0 || (GC::SelectedProLevel & 1) != 0; }

void UIController::ShowLevelComplete() {
  if (_uiModel) SetActive(_uiModel->levelComplete, true);
  UpdateCoinText();
  if (OddSelection()) StartCoroutine(showads(true));
  OzmetAdsManager::ShowRectBanner(AdSize::MediumRectangle(), static_cast<int>(AdPosition::TopRight));
}

void UIController::ShowLevelFail() {
  if (_uiModel) SetActive(_uiModel->levelFail, true);
  // The fail advert starts at once, while the complete and pause ones wait in showads.
  if (OddSelection()) OzmetAdsManager::ShowInterstitialAd();
  OzmetAdsManager::ShowRectBanner(AdSize::MediumRectangle(), static_cast<int>(AdPosition::TopRight));
}

void UIController::ShowLevelPause() {
  // Pausing skips the odd-level test, so each call queues an interstitial.
  StartCoroutine(showads(false));
  if (_uiModel) SetActive(_uiModel->levelPause, true);
  OzmetAdsManager::ShowRectBanner(AdSize::MediumRectangle(), static_cast<int>(AdPosition::TopRight));
}

Routine UIController::showads(bool isShowRewardedIntersitial) {
  // Real time: the panel that just opened holds the time scale near zero.
  co_await WaitForSecondsRealtime{2.0};
  if (isShowRewardedIntersitial) {
    if (CSUtility* cs = CSUtility::Instance()) {
      // The advert may finish after this controller is destroyed, so the callback holds a Ref and
      // tests it instead of capturing the bare pointer.
      Ref<UIController> self(this);
      cs->showRewardedIntertitial([self] { if (self) self->onRewardedIntersitialComplete(); }, "GET 2X COINS", true);
    }
  } else {
    OzmetAdsManager::ShowInterstitialAd();
  }
}

// A level earns no coins, so there is nothing to double: the offer pays nothing.
// The offer says "GET 2X COINS": the coins the drive earned are paid once more.
void UIController::onRewardedIntersitialComplete() {
  if (ResultsBoard* board = FindObjectOfType<ResultsBoard>()) board->PayAgain();
}

}  // namespace busway
