/*
 * Gear events drive both the camera and the beep, and the object listens only between OnEnable and
 * OnDisable. OnGearChange switches the view at once if a main camera exists; otherwise it sets
 * rearViewOwed_ and LateUpdate retries each frame. isReverse records that the rear view is in
 * force, which can lag behind the gear itself.
 */
#include "game/gameplay/player_sounds.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/gameplay/dashboard_button.h"
#include "game/state/events_manager.h"

namespace busway {

void PlayerSounds::OnEnable() {
  reverseSoundSource = gameObject()->AddComponent<AudioSource>();
  reverseSoundSource->playOnAwake = false;
  reverseSoundSource->set_clip(reverseSoundClip);
  reverseSoundSource->set_volume(0.1f);
  reverseSoundSource->loop = true;
  SubscribeEvents();
}

void PlayerSounds::OnDisable() {
  UnsubscribeEvents();
  // OnEnable adds a new source each time, so the old one is removed here to keep repeated enabling
  // from piling them up.
  if (reverseSoundSource) Destroy(reverseSoundSource.get());
  reverseSoundSource = nullptr;
}

void PlayerSounds::SubscribeEvents() {
  EventsManager::onGearChanged.Subscribe(EventsManager::OnGearChange::Bind<&PlayerSounds::OnGearChange>(this));
}

void PlayerSounds::UnsubscribeEvents() {
  EventsManager::onGearChanged.Unsubscribe(EventsManager::OnGearChange::Bind<&PlayerSounds::OnGearChange>(this));
}

Transform* PlayerSounds::MainCamera() {
  Camera* main = Camera::main();
  return main ? main->transform() : nullptr;
}

void PlayerSounds::OnGearChange(int gearIndex) {
  Transform* camera = MainCamera();
  // Any new gear cancels a pending rear view, so shifting out of reverse before a camera appears
  // leaves nothing for LateUpdate to apply.
  rearViewOwed_ = false;
  if (gearIndex == kGearReverse) {
    // A repeated reverse event must not enter again, or the rear pose would be saved as the normal
    // one.
    if (!isReverse && camera) EnterRearView(*camera);
    rearViewOwed_ = !isReverse;
    if (reverseSoundSource) reverseSoundSource->Play();
  } else {
    if (isReverse && camera) LeaveRearView(*camera);
    if (reverseSoundSource) reverseSoundSource->Stop();
  }
}

// After the follow camera moved: the rear view is relative to its rig.
void PlayerSounds::LateUpdate() {
  if (!rearViewOwed_) return;
  Transform* camera = MainCamera();
  if (!camera) return;
  EnterRearView(*camera);
  rearViewOwed_ = !isReverse;
}

void PlayerSounds::EnterRearView(Transform& camera) {
  // Without a rear viewpoint isReverse stays false, so the view remains owed.
  if (!BackCam) return;
  camPos = camera.position();
  camRot = camera.eulerAngles();
  // The pose is parked in normalCam before the camera moves, because LeaveRearView reads it back
  // from there.
  if (normalCam) {
    normalCam->set_position(camPos);
    normalCam->set_eulerAngles(camRot);
  }
  camera.set_position(BackCam->transform()->position());
  camera.set_eulerAngles(BackCam->transform()->eulerAngles());
  isReverse = true;
}

void PlayerSounds::LeaveRearView(Transform& camera) {
  if (normalCam) {
    camera.set_position(normalCam->position());
    camera.set_eulerAngles(normalCam->eulerAngles());
  }
  // Back onto the camera rig itself: the engine reads the all-zero rotation as none.
  camera.set_localPosition(Vector3::zero());
  camera.set_rotation(Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
  isReverse = false;
}

}  // namespace busway
