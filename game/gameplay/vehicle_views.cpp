#include "game/gameplay/vehicle_views.h"

#include "engine/core/game_object.h"
#include "engine/vehicle/follow_camera.h"
#include "game/content/vehicle_looks.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/gameplay/gameplay_model.h"

namespace busway {
namespace {
// A little down from level, so the road just ahead of the bumper shows.
constexpr float kCockpitPitch = 6.0f;

FollowCamera* Follow(const GameplayController& c) {
  if (c.vehicleCamera) return c.vehicleCamera.get();
  return c._gameplayModel ? c._gameplayModel->vehicleFollowCamera.get() : nullptr;
}
}  // namespace

void VehicleViews::Start() { Fit(); }

// The vehicle is spawned by the time the scene's first frame starts.
void VehicleViews::Fit() {
  if (!controller || !controller->currentVehicle) return;
  GameObject& vehicle = *controller->currentVehicle;
  auto* looks = vehicle.GetComponent<VehicleLooks>();
  if (!looks) return;
  if (FollowCamera* follow = Follow(*controller)) {
    follow->distance = looks->view.chaseDistance;
    follow->height = looks->view.chaseHeight;
    follow->offsetY = looks->view.chaseLook;
    follow->offsetX = 0.0f;
    follow->topLookAhead = looks->view.chaseDistance * 0.5f;
    follow->Snap();
  }
  // The front camera is put on the body's pose when it is switched on, so the
  // eye is placed from there.
  Transform* body = vehicle.transform()->childCount() > 1 ? vehicle.transform()->GetChild(1) : nullptr;
  if (cockpitEye) {
    Vector3 eye = looks->cockpitEye();
    if (body) eye = eye - body->localPosition();
    cockpitEye->set_localPosition(eye);
    cockpitEye->set_localEulerAngles({kCockpitPitch, 0, 0});
  }
}

VehicleViews::View VehicleViews::view() const {
  if (!controller) return View::Chase;
  FollowCamera* follow = Follow(*controller);
  if (follow && !follow->gameObject()->activeSelf()) return View::Cockpit;
  return follow && follow->view() == FollowCamera::View::Top ? View::Top : View::Chase;
}

void VehicleViews::Next() {
  if (!controller) return;
  FollowCamera* follow = Follow(*controller);
  switch (view()) {
    case View::Chase:
      controller->ChnageCamera();
      break;
    case View::Cockpit:
      controller->ChnageCamera();
      if (follow) follow->set_view(FollowCamera::View::Top);
      break;
    case View::Top:
      if (follow) follow->set_view(FollowCamera::View::Chase);
      break;
  }
}

}  // namespace busway
