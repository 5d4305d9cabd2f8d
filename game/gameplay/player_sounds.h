#pragma once
// PlayerSounds: follows the gear announcements. Entering reverse moves the
// main camera to the rear viewpoint and starts the looped reversing beep;
// leaving it puts the camera back and stops the beep. A reverse announced
// while no main camera is on (a level's intro flies its own) is entered as
// soon as the follow camera comes back.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace busway {

class PlayerSounds : public Component {
 public:
  ClipPtr reverseSoundClip;
  Ref<GameObject> BackCam;
  Ref<Transform> normalCam;
  Ref<AudioSource> reverseSoundSource;
  Vector3 camPos;
  Vector3 camRot;
  bool isReverse = false;

  void OnGearChange(int gearIndex);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(BackCam);
    remap(normalCam);
    remap(reverseSoundSource);
  }

 private:
  void SubscribeEvents();
  void UnsubscribeEvents();
  void EnterRearView(Transform& camera);
  void LeaveRearView(Transform& camera);
  static Transform* MainCamera();

  bool rearViewOwed_ = false;  // reverse is engaged but the rear view is not in force yet
};

}  // namespace busway
