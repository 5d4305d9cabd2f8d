/*
 * Turns pointer input into camera rotation, zoom and menu fading, once per frame. The turn speed x
 * persists between frames and is eased toward a target, so the rig speeds up and slows down
 * smoothly.
 */
#include "game/menus/garage_scroller.h"

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/ui_tweens.h"
#include "game/state/game_constants.h"

namespace busway {

void GarageScroller::Update() {
  if (!GameConstants::GarageOn || !targetCamera) return;
  Camera& camera = *targetCamera;
  float dt = Time::deltaTime();

  // Press and release both restart the timer and bring the menu back to full alpha.
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) {
    isUIFadeSet = false;
    timeSpent = 0;
    FadeTo(1);
  }
  if (Input::GetMouseButton(0)) {
    timeSpent += dt;
    // With a speed of 10 the clamp limits the target to 20 degrees per frame either way.
    float drag = Mathf::Clamp(Input::GetAxis("Mouse X"), -2.0f, 2.0f) * cameraRotateSpeed;
    x = Mathf::Lerp(x, drag, dt * 2.4f);
    float fov = Mathf::Clamp(camera.fieldOfView(), kMinFieldOfView, kMaxFieldOfView);
    camera.set_fieldOfView(Mathf::Lerp(fov, kMinFieldOfView, dt));
  } else {
    x = Mathf::Lerp(x, cameraRotateSpeed * 0.01f, dt * 5);
    camera.set_fieldOfView(Mathf::Lerp(camera.fieldOfView(), kMaxFieldOfView, dt));
  }
  // The flag lets one hold start one fade; without it a new tween would begin every frame.
  if (timeSpent > kFadeAfterSeconds && !isUIFadeSet) {
    isUIFadeSet = true;
    FadeTo(0);
  }

  if (Transform* rig = camera.transform()->parent()) {
    Vector3 euler = rig->eulerAngles();
    euler.y += x;
    rig->set_eulerAngles(euler);
  }
}

void GarageScroller::FadeTo(float alpha) {
  if (!canvasGroup) return;
  // The newer fade wins; two at once would fight over the alpha.
  fade_.Kill();
  fade_ = Tweens::Fade(canvasGroup.get(), alpha, kFadeSeconds);
}

void GarageScroller::RemapRefs(const RefRemap& remap) {
  remap(canvasGroup);
  remap(targetCamera);
}

}  // namespace busway
