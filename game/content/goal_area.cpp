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
  // Looked up at every enter: a collider rebuilt inside the trigger enters again.
  box_.reset(v->gameObject()->GetComponent<BoxCollider>());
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

GoalArea::Body GoalArea::BodyOf(const VehicleController& vehicle) const {
  Transform* t = vehicle.transform();
  const BoxCollider* box = nullptr;
  if (&vehicle == vehicle_.get()) {
    box = box_.get();
  } else {
    box = vehicle.gameObject()->GetComponent<BoxCollider>();
  }
  if (box) return {t->TransformPoint(box->center()), box->size().x * 0.5f, box->size().z * 0.5f};
  return {t->position(), vehicle.tuning.width * 0.5f, vehicle.tuning.length * 0.5f};
}

// Corners 0 and 1 at the rear, 2 and 3 at the front; even ones on the left.
// A corner may go unprojected for many steps (AllCorners stops at the first
// that fails), so its last piece is only a guess to search from: the answer
// is the nearest point of the whole route however far the corner moved.
RoutePoint GoalArea::Corner(const VehicleController& vehicle, const Body& body, int corner) {
  Transform* t = vehicle.transform();
  const float along = corner < 2 ? -body.halfLength : body.halfLength;
  const float across = corner % 2 == 0 ? -body.halfWidth : body.halfWidth;
  int& piece = cornerPiece_[static_cast<size_t>(corner)];
  return route()->ProjectFrom(body.centre + t->forward() * along + t->right() * across, piece, &piece);
}

void GoalArea::CountStill(bool still) {
  if (still) still_ += Time::fixedDeltaTime();
  else still_ = 0.0f;
}

}  // namespace busway
