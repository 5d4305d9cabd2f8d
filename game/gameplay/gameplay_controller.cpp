/*
 * Spawns the selected level and vehicle, then carries the level to its fail or completion panel.
 * Awake picks a template for the current mode, clones it and places the vehicle at the clone's
 * spawn point, so the level has to load first. GameFail and GameComplete each start a routine that
 * waits in real time and then opens a panel through AfterASecond. The mode, the selections and the
 * outcome flags live in GameConstants, shared with the rest of the game, and unlocked counts are
 * also stored in the preferences.
 */
#include "game/gameplay/gameplay_controller.h"

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "sdk/ads/ad_position.h"
#include "game/gameplay/ui_controller.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"
#include "game/state/loading_cover.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

using GC = GameConstants;

// Stored selections come from older versions and other modes; anything past
// the end plays the last entry, anything negative the first. An empty list is
// a broken scene: say so instead of reading past it.
template <class T>
T* Pick(const std::vector<Ref<T>>& list, int index, const char* what) {
  if (list.empty()) {
    Log::Error(std::string("GameplayController: the ") + what + " list is empty; nothing to spawn");
    return nullptr;
  }
  // With five entries, index 7 gives entry 4 and index -2 gives entry 0.
  return list[static_cast<size_t>(Mathf::Clamp(index, 0, static_cast<int>(list.size()) - 1))].get();
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

// ---- selection -----------------------------------------------------------------

LevelModel* GameplayController::CurrentLevelModel() const {
  if (!_gameplayModel) return nullptr;
  // The stored choice wins; the one in GameConstants is used only when nothing is stored.
  int index = PlayerPrefs::GetInt(PrefKeys::SelectedLevel, GC::SelectedLevel);
  return Pick(_gameplayModel->levelModels, index, "Classic level");
}

LevelModel* GameplayController::CurrentProLevelModel() const {
  if (!_gameplayModel) return nullptr;
  int index = PlayerPrefs::GetInt(PrefKeys::SelectedProLevel, GC::SelectedProLevel);
  return Pick(_gameplayModel->prolevelModels, index, "Pro level");
}

LevelModel* GameplayController::CurrentReverseLevelModel() const {
  if (!_gameplayModel) return nullptr;
  // ReverseLevel counts from 1, so level 1 is entry 0.
  int index = GC::ReverseLevel - 1;
  Log::Info("current " + std::to_string(index) + "....." + std::to_string(GC::UnlockedReverseLevel));
  return Pick(_gameplayModel->reverselevelModels, index, "Reverse level");
}

// Returns the template's object, not a copy; LoadVehicle clones it.
GameObject* GameplayController::CurrentVehicle() const {
  if (!_gameplayModel) return nullptr;
  Transform* vehicle = Pick(_gameplayModel->vehicles, PlayerPrefs::GetInt(PrefKeys::SelectVehicleID, 0), "vehicle");
  return vehicle ? vehicle->gameObject() : nullptr;
}

// Returns the address of the field rather than its value, so LoadLevel can replace the template
// with the clone in place. Null for an unknown mode, which callers must check.
Ref<LevelModel>* GameplayController::ModeLevel() {
  switch (GC::ModeID) {
    case kModeClassic: return &currentLevelModel;
    case kModePro: return &currentProLevelModel;
    case kModeReverse: return &currentReverseLevelModel;
    default: return nullptr;
  }
}

// ---- start-up ------------------------------------------------------------------

void GameplayController::Awake() {
  OzmetAdsManager::HideLargeBanner();
  switch (GC::ModeID) {
    case kModeClassic: currentLevelModel = CurrentLevelModel(); break;
    case kModePro: currentProLevelModel = CurrentProLevelModel(); break;
    case kModeReverse: currentReverseLevelModel = CurrentReverseLevelModel(); break;
    default: break;
  }
  // Undoes the tiny scale PauseEverything may have left behind.
  Time::set_timeScale(1.0);
  LoadLevel();
  LoadVehicle();
  playmusic();
  // These flags are static and keep their values from the previous run, so each level has to clear
  // them.
  GC::isComplete = false;
  GC::isFailed = false;
  ShowControls();
  StartCoroutine(LoadingAnimation());
}

void GameplayController::LoadLevel() {
  Ref<LevelModel>* level = ModeLevel();
  if (!level || !*level) return;
  GameObject* clone = GameObject::Instantiate((*level)->gameObject());
  if (!clone) return;
  *level = clone->GetComponent<LevelModel>();
  // Activated explicitly, so the template itself can stay inactive in the scene.
  clone->SetActive(true);
}

void GameplayController::LoadVehicle() {
  // The field holds the template only until the next step replaces it with the clone; from then on
  // the camera target and the HUD follow the clone.
  currentVehicle = CurrentVehicle();
  if (!currentVehicle) return;
  currentVehicle = GameObject::Instantiate(currentVehicle.get());
  if (!currentVehicle) return;
  if (_gameplayModel && _gameplayModel->vehicleFollowCamera) _gameplayModel->vehicleFollowCamera->SetTarget(currentVehicle.get());
  Ref<LevelModel>* level = ModeLevel();
  Transform* spawn = level && *level ? (*level)->spawnTransform.get() : nullptr;
  // Read from the level's clone, which LoadLevel has already put in the mode's field. Without a
  // spawn point the vehicle stays where it was cloned.
  if (spawn) {
    Quaternion rotation = spawn->rotation();
    // Reverse levels start with the vehicle turned about its vertical axis, backing towards the finish.
    if (GC::ModeID == kModeReverse) rotation = rotation * Quaternion(0.0f, -1.0f, 0.0f, 0.0f);
    currentVehicle->transform()->SetPositionAndRotation(spawn->position(), rotation);
  }
  // Activated last, so the vehicle is already in place when it goes live.
  currentVehicle->SetActive(true);
}

void GameplayController::playmusic() {
  auto* music = GPmusic ? GPmusic->GetComponent<AudioSource>() : nullptr;
  if (!music) return;
  if (GC::isSoundOn) {
    music->Play();
  } else {
    music->Stop();
  }
}

void GameplayController::ShowControls() {
  GC::ControllerMode = PlayerPrefs::GetInt(PrefKeys::ControlMode, 0);
  // Any other stored mode leaves both sets of controls as the scene has them.
  if (GC::ControllerMode == kControlArrows) {
    SetActive(steering, false);
    SetActive(arrows, true);
  } else if (GC::ControllerMode == kControlSteering) {
    SetActive(steering, true);
    SetActive(arrows, false);
  }
}

Routine GameplayController::LoadingAnimation() { return LoadingCover::Entry(LoadingCanvas); }

void GameplayController::Start() {
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), static_cast<int>(AdPosition::Bottom));
  if (_gameplayModel) vehicleCamera = _gameplayModel->vehicleFollowCamera;
}

// ---- pause ---------------------------------------------------------------------

void GameplayController::OnEnable() { SubscribeEvents(); }
void GameplayController::OnDisable() { UnsubscribeEvents(); }

void GameplayController::SubscribeEvents() {
  // The same binding is used to unsubscribe, so the two must change together. Pairing them with
  // OnEnable and OnDisable keeps a disabled controller from receiving pauses.
  EventsManager::onPauseEverything.Subscribe(
      EventsManager::OnPauseEverything::Bind<&GameplayController::PauseEverything>(this));
}

void GameplayController::UnsubscribeEvents() {
  EventsManager::onPauseEverything.Unsubscribe(
      EventsManager::OnPauseEverything::Bind<&GameplayController::PauseEverything>(this));
}

void GameplayController::PauseEverything(bool isPaused) {
  // Not 0: a tiny scale keeps physics and scaled waits alive but frozen to the eye.
  AudioListener::set_pause(isPaused);
  Time::set_timeScale(isPaused ? 1e-6 : 1.0);
}

// ---- the two ends of a level ---------------------------------------------------------

void GameplayController::AfterASecond(void (GameplayController::*then)()) {
  Ref<GameplayController> self(this);
  // The Ref is checked when the delay ends, so nothing is called if the controller has gone by
  // then.
  Tweens::DelayedCall(1.0f, [self, then] {
    if (GameplayController* c = self.get()) (c->*then)();
  }, true).SetTarget(this);
}

void GameplayController::GameFail() {
  GC::isFailed = true;
  // A crash after the finish starts no fail sequence: no text, no vibration, no panel.
  if (GC::isComplete) return;
  SetActive(FailText, true);
  Handheld::Vibrate();
  SetActive(gameplayUI, false);
  StartCoroutine(Fail());
}

Routine GameplayController::Fail() {
  // Real time, so the wait does not depend on the time scale. With the extra second from
  // AfterASecond, the panel opens about 3 s after the fail.
  co_await WaitForSecondsRealtime{2.0};
  AudioListener::set_pause(false);
  SetActive(FailText, false);
  // The Classic fields decide, whatever the mode.
  if (GC::CurrentLevel == GC::SelectedLevel) SetActive(skipfailedLevelbtn, true);
  AfterASecond(&GameplayController::OpenFailPanel);
}

void GameplayController::OpenFailPanel() {
  if (_uiController) _uiController->ShowLevelFail();
}

void GameplayController::GameComplete() {
  // The first call uses up the single run even if it stops at the next check, so isComplete must
  // be set before calling.
  if (once) return;
  once = true;
  if (!GC::isComplete) return;
  SetActive(CompleteSound, true);
  SetActive(CompleteText, true);
  SetActive(gameplayUI, false);
  StartCoroutine(Complete());
}

Routine GameplayController::Complete() {
  co_await WaitForSecondsRealtime{2.0};
  SetActive(CompleteText, false);
  AudioListener::set_pause(false);
  // Done before the panel opens, so the panel already finds the new counts.
  UnlockNext();
  AfterASecond(&GameplayController::OpenCompletePanel);
}

void GameplayController::UnlockNext() {
  switch (GC::ModeID) {
    case kModeClassic:
      // The unlocked count starts at 1 and the selection at 0, so this holds only for the newest
      // open level. With 3 unlocked, finishing selection 2 makes it 4; replaying selection 0
      // changes nothing.
      if (GC::UnlockedLevel == GC::SelectedLevel + 1) {
        ++GC::UnlockedLevel;
        PlayerPrefs::SetInt(PrefKeys::UnlockedLevel, GC::UnlockedLevel);
      }
      break;
    case kModePro:
      if (GC::UnlockedProLevel == GC::SelectedProLevel + 1) {
        ++GC::UnlockedProLevel;
        PlayerPrefs::SetInt(PrefKeys::UnlockedProLevel, GC::UnlockedProLevel);
      }
      break;
    case kModeReverse:
      Log::Info("Testing...................");
      // Reverse moves its own selection on here; the next load of the scene plays it.
      if (GC::ReverseLevel == GC::UnlockedReverseLevel) {
        ++GC::UnlockedReverseLevel;
        GC::ReverseLevel = GC::UnlockedReverseLevel;
        PlayerPrefs::SetInt(PrefKeys::UnlockedReverseLevel, GC::UnlockedReverseLevel);
      } else {
        ++GC::ReverseLevel;
      }
      break;
    default: break;
  }
}

void GameplayController::OpenCompletePanel() {
  if (_uiController) _uiController->ShowLevelComplete();
}

// ---- scene controls ------------------------------------------------------------

void GameplayController::ChnageCamera() {
  // The follow camera's active state decides the direction of the switch, so no separate flag is
  // kept. Start fills vehicleCamera; without it nothing happens.
  GameObject* follow = vehicleCamera ? vehicleCamera->gameObject() : nullptr;
  if (!follow) return;
  if (follow->activeSelf()) {
    follow->SetActive(false);
    if (FrontViewerCamera && Car) {
      // Copied once per switch and before the camera is shown, so its first frame is already at
      // Car.
      FrontViewerCamera->transform()->SetPositionAndRotation(Car->position(), Car->rotation());
    }
    SetActive(FrontViewerCamera, true);
  } else {
    follow->SetActive(true);
    SetActive(FrontViewerCamera, false);
  }
}

void GameplayController::ActivePartcial() {
  if (!MyPartical) return;
  // Offset by AddValueInpartical, by default 2 units up. Without Car the effect plays where it
  // stands.
  if (Car) MyPartical->transform()->set_position(Car->position() + AddValueInpartical);
  MyPartical->SetActive(true);
}

}  // namespace busway
