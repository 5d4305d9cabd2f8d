/*
 * Runs late in the frame: switches the cab with the front camera and, while it shows, copies
 * speed, gear and steering angle from the active player vehicle.
 */
#include "game/gameplay/cab_view.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/gameplay/driving_hud.h"

namespace busway {

void CabView::LateUpdate() {
  bool on = frontCamera && frontCamera->activeInHierarchy();
  if (GameObject* c = cab.get(); c && c->activeSelf() != on) c->SetActive(on);
  VehicleController* vehicle = VehicleController::ActivePlayer();
  if (!on || !vehicle) return;
  int speed = static_cast<int>(std::lround(vehicle->speed()));
  // The text is rebuilt only when the rounded speed changes; starting from -1 gets a standing
  // vehicle's 0 written too.
  if (speedText && speed != shownSpeed_) speedText->set_text(std::to_string(shownSpeed_ = speed) + " km/h");
  std::string gear = DrivingHud::GearLabel(*vehicle);
  if (gearText && gear != shownGear_) gearText->set_text(shownGear_ = gear);
  // Clockwise on the screen for a right turn: the interface turns images by -z.
  if (wheel) wheel->transform()->set_localEulerAngles({0, 0, -vehicle->steerAngle() * kWheelTurnsPerSteer});
}

}  // namespace busway
