/*
 * Plays camera shots in a loop built from callbacks. OnEnable places the camera at the first shot
 * and ChangeCamera starts its tween; when that completes, NextCamera steps the index, waits,
 * places the camera and calls ChangeCamera again. The loop ends at a shot with a missing
 * viewpoint, and enabling the component again starts from shot 0.
 */
#include "game/gameplay/cutscene_tweener.h"

#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/tween/transform_tweens.h"

namespace busway {

void CutsceneTweener::RemapRefs(const RefRemap& remap) {
  remap(cameraObject);
  for (TransitionTween& shot : CameraTransform) {
    remap(shot.startingTransform);
    remap(shot.endingTransform);
  }
}

// Null for an index out of range, an empty list or a shot lacking either viewpoint, so callers
// need this one test.
const TransitionTween* CutsceneTweener::Shot() const {
  if (index < 0 || index >= static_cast<int32_t>(CameraTransform.size())) return nullptr;
  const TransitionTween& shot = CameraTransform[static_cast<size_t>(index)];
  return shot.startingTransform && shot.endingTransform ? &shot : nullptr;
}

void CutsceneTweener::OnEnable() {
  index = 0;
  const TransitionTween* shot = Shot();
  if (!shot || !cameraObject) return;
  cameraObject->SetPositionAndRotation(shot->startingTransform->position(), shot->startingTransform->rotation());
  ChangeCamera();
}

void CutsceneTweener::ChangeCamera() {
  const TransitionTween* shot = Shot();
  if (!shot || !cameraObject) return;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::Move(cameraObject.get(), shot->endingTransform->position(), shot->tweenDuration))
      .Join(Tweens::RotateEuler(cameraObject.get(), shot->endingTransform->eulerAngles(), shot->tweenDuration));
  Ref<CutsceneTweener> self(this);
  s.SetTarget(this);
  // The tween can complete after the component is destroyed or disabled; then no further shot is
  // started.
  s.OnComplete([self] {
    if (self && self->isActiveAndEnabled()) self->StartCoroutine(self->NextCamera());
  });
}

Routine CutsceneTweener::NextCamera() {
  ++index;
  if (index >= static_cast<int32_t>(CameraTransform.size())) index = 0;
  co_await WaitForSecondsRealtime{1.0};
  const TransitionTween* shot = Shot();
  if (!shot || !cameraObject) co_return;
  // Here duration is a blend factor, not a time: 0, the default, gives the starting rotation and 1
  // the ending one.
  Quaternion turned = Quaternion::Slerp(shot->startingTransform->rotation(), shot->endingTransform->rotation(), duration);
  cameraObject->SetPositionAndRotation(shot->startingTransform->position(), turned);
  ChangeCamera();
}

void CutsceneTweener::Update() {
  // Computed from the total time rather than added up per frame: at 100 seconds the value is 40,
  // whatever the frame rate.
  RenderSettings::skybox()->SetFloat("_Rotation", static_cast<float>(Time::time()) * 0.4f);
}

}  // namespace busway
