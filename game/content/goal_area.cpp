#include "game/content/goal_area.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/content/level_route.h"

namespace busway {
namespace {
VehicleController* VehicleOf(Collider& collider) {
  Rigidbody* body = collider.attachedRigidbody();
  return body ? body->gameObject()->GetComponent<VehicleController>() : nullptr;
}
}  // namespace

// Enters and exits are counted: a collider rebuilt inside the trigger may
// report its new contact before the end of the old one.
void GoalArea::OnTriggerEnter(Collider& other) {
  VehicleController* v = VehicleOf(other);
  if (!v) return;
  if (vehicle_.get() != v) {
    vehicle_ = v;
    contacts_ = 0;
    still_ = 0.0f;
  }
  ++contacts_;
}

void GoalArea::OnTriggerExit(Collider& other) {
  VehicleController* v = VehicleOf(other);
  if (!v || v != vehicle_.get() || --contacts_ > 0) return;
  Left(*v);
  vehicle_ = {};
  still_ = 0.0f;
}

const Route* GoalArea::route() {
  if (!level_) level_ = gameObject()->GetComponentInParent<LevelRoute>();
  return level_ ? &level_->route : nullptr;
}

GoalArea::Body GoalArea::BodyOf(const VehicleController& vehicle) {
  Transform* t = vehicle.transform();
  if (auto* box = vehicle.gameObject()->GetComponent<BoxCollider>()) {
    return {t->TransformPoint(box->center()), box->size().x * 0.5f, box->size().z * 0.5f};
  }
  return {t->position(), vehicle.tuning.width * 0.5f, vehicle.tuning.length * 0.5f};
}

std::array<RoutePoint, 4> GoalArea::Footprint(const VehicleController& vehicle) {
  Transform* t = vehicle.transform();
  auto [centre, halfWidth, halfLength] = BodyOf(vehicle);
  std::array<RoutePoint, 4> corners;
  const Route* road = route();
  if (!road) return corners;
  int n = 0;
  for (float along : {-halfLength, halfLength}) {
    for (float across : {-halfWidth, halfWidth}) {
      corners[n++] = road->Project(centre + t->forward() * along + t->right() * across, pieceHint_, &pieceHint_);
    }
  }
  return corners;
}

bool GoalArea::StillFor(const VehicleController& vehicle, bool inPlace, float seconds) {
  if (inPlace && std::fabs(vehicle.forwardSpeed()) < kStillSpeed) still_ += Time::fixedDeltaTime();
  else still_ = 0.0f;
  return still_ >= seconds;
}

}  // namespace busway
