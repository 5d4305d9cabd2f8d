/*
 * Shifts the camera each frame so that a chosen viewport point closes in on the target.
 */
#include "game/presentation/smooth_camera_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace busway {
namespace {
const bool kReset = (StaticState::Register("SmoothCamera2D::instance", [] { SmoothCamera2D::instance = nullptr; }), true);
}

void SmoothCamera2D::Start() {
  instance = this;
  // Leaves its parent but keeps its world pose, so a moving parent no longer carries it.
  transform()->SetParent(nullptr, true);
}

void SmoothCamera2D::Update() {
  auto* camera = GetComponent<Camera>();
  if (!target || !camera) return;
  Vector3 held = camera->ViewportToWorldPoint({x, y, z});
  Vector3 here = transform()->position();
  // Moving the camera by this gap brings the held point onto the target.
  Vector3 destination = here + (target->position() - held);
  transform()->set_position(Vector3::SmoothDamp(here, destination, velocity, dampTime, Time::deltaTime()));
}

}  // namespace busway
