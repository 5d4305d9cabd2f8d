/*
 * Flies the intro camera along the path, one waypoint at a time, through a chain of tween
 * callbacks. CutSceneHandle moves the camera to waypoint i, Turn rotates it to match, and Arrived
 * advances i and calls CutSceneHandle again. After the last waypoint the follow camera and driving
 * controls come back.
 */
#include "game/gameplay/level_controller.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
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

bool LevelController::IntroWanted() { return PlayerPrefs::GetInt(PrefKeys::CutScene, 1) == 1; }

void LevelController::Awake() {
  if (!HasIntro()) return;
  // Found by tag here, before OnEnable switches the controls off.
  vehicleCamera = GameObject::FindWithTag("MainCamera");
  drivingControls = GameObject::FindWithTag("UI");
}

void LevelController::OnEnable() {
  if (!IntroWanted() || !HasIntro()) return;
  CutSceneHandle();
  SetFollowCamera(false);
  if (drivingControls) drivingControls->SetActive(false);
}

void LevelController::SetFollowCamera(bool on) {
  if (!vehicleCamera) return;
  // Only the view and the listener are switched; the object itself stays active.
  if (auto* view = vehicleCamera->GetComponent<Camera>()) view->set_enabled(on);
  if (auto* ears = vehicleCamera->GetComponent<AudioListener>()) ears->set_enabled(on);
}

void LevelController::CutSceneHandle() {
  if (!IntroWanted() || !HasIntro()) return;
  if (!camera) return;
  camera->SetActive(true);
  // Also ends the chain: once i reaches the path's size no further move starts.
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
  // With three waypoints this passes when i becomes 3. Clearing the stored flag makes IntroWanted
  // false, so the next load goes straight to driving.
  if (i != static_cast<int32_t>(path.size())) return;
  PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
  SetFollowCamera(true);
  if (drivingControls) drivingControls->SetActive(true);
  if (camera) camera->SetActive(false);
}

}  // namespace busway
