/*
 * Runs the intro as a chain of tweens: CutSceneHandle moves the camera to waypoint i, Turn rotates
 * it there, and Arrived advances i and starts the next leg, until EndIntro hands the view and
 * controls back. Meanwhile Update watches for a press, on which SkipIntro cuts the chain and goes
 * to the same EndIntro.
 */
#include "game/gameplay/level_controller.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/transform_tweens.h"
#include "game/state/pref_keys.h"

namespace busway {

void LevelController::RemapRefs(const RefRemap& remap) {
  remap(_levelModel);
  remap.All(path);
  remap(camera);
  remap(vehicleCamera);
  remap(drivingControls);
}

// With nothing stored the default of 1 applies, so the intro plays.
bool LevelController::IntroWanted() { return PlayerPrefs::GetInt(PrefKeys::CutScene, 1) == 1; }

void LevelController::Awake() {
  if (!HasIntro()) return;
  vehicleCamera = GameObject::FindWithTag("MainCamera");
  drivingControls = GameObject::FindWithTag("UI");
}

void LevelController::OnEnable() {
  if (!IntroWanted() || !HasIntro()) return;
  CutSceneHandle();
  SetFollowCamera(false);
  if (drivingControls) drivingControls->SetActive(false);
  playing_ = camera && !path.empty();
}

void LevelController::Update() {
  if (playing_ && SkipAsked()) SkipIntro();
}

// A fresh press of anything a player holds: keys, the pointer (mouse or
// finger), and the pad's A or Start.
bool LevelController::SkipAsked() {
  if (Input::GetMouseButtonDown(0) || Input::GetPadButtonDown(PadButton::A) ||
      Input::GetPadButtonDown(PadButton::Start)) {
    return true;
  }
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
  }
  return false;
}

// SkipIntro has already cleared playing_ when later code in that frame asks, so the stored frame
// number is what still marks the press as used.
bool LevelController::introTakesPresses() const { return playing_ || skippedFrame_ == Time::frameCount(); }

void LevelController::SkipIntro() {
  if (!playing_) return;
  skippedFrame_ = Time::frameCount();
  // A tween left running would pull the camera off the last waypoint, and a finished move would
  // call Turn with i equal to path.size(), out of range.
  if (camera) Tweens::Kill(camera->transform());
  // The waypoints not reached yet are passed as the tour would pass them.
  while (i < static_cast<int32_t>(path.size())) {
    Log::Info("i Value " + std::to_string(i));
    ++i;
  }
  if (camera && !path.empty() && path.back()) {
    camera->transform()->SetPositionAndRotation(path.back()->position(), path.back()->rotation());
  }
  EndIntro();
}

void LevelController::SetFollowCamera(bool on) {
  if (!vehicleCamera) return;
  if (auto* view = vehicleCamera->GetComponent<Camera>()) view->set_enabled(on);
  if (auto* ears = vehicleCamera->GetComponent<AudioListener>()) ears->set_enabled(on);
}

void LevelController::CutSceneHandle() {
  if (!IntroWanted() || !HasIntro()) return;
  if (!camera) return;
  camera->SetActive(true);
  if (i > static_cast<int32_t>(path.size()) - 1 || !path[static_cast<size_t>(i)]) return;
  Ref<LevelController> self(this);
  Tweens::Move(camera->transform(), path[static_cast<size_t>(i)]->position(), movingTime).OnComplete([self] {
    if (self) self->Turn();
  });
}

void LevelController::Turn() {
  Transform* waypoint = path[static_cast<size_t>(i)].get();
  if (!camera || !waypoint) return;
  Ref<LevelController> self(this);
  Tweens::Rotate(camera->transform(), waypoint->rotation(), 0.5f).OnComplete([self] {
    if (self) self->Arrived();
  });
}

void LevelController::Arrived() {
  Log::Info("i Value " + std::to_string(i));
  ++i;
  CutSceneHandle();
  // With two waypoints, i becomes 1 and the second leg starts; when it becomes 2, CutSceneHandle
  // returns at its range check and the intro ends here.
  if (i != static_cast<int32_t>(path.size())) return;
  EndIntro();
}

void LevelController::EndIntro() {
  playing_ = false;
  // From here IntroWanted is false, so enabling the level again does not replay the intro until 1
  // is stored.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
  SetFollowCamera(true);
  if (drivingControls) drivingControls->SetActive(true);
  if (camera) camera->SetActive(false);
}

}  // namespace busway
