#include "game/content/vehicle_looks.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"

namespace busway {

void VehicleLooks::LateUpdate() {
  // Looked up once: the controller lives as long as the vehicle.
  if (!controller_) controller_ = gameObject()->GetComponent<VehicleController>();
  VehicleController* controller = controller_.get();
  if (!controller) return;
  // Scaled time: a paused game (time almost stopped) leaves the wheels still.
  float metres = controller->forwardSpeed() * Time::deltaTime();
  roll_ += metres / std::max(wheelRadius, 0.05f) * Mathf::Rad2Deg;
  // Within a turn already on most frames, and then Repeat would change nothing.
  if (roll_ < 0.0f || roll_ >= 360.0f) roll_ = Mathf::Repeat(roll_, 360.0f);
  // The wheels are turned only when their angle changed: standing still or
  // driving straight on, nothing is written. One turn about one axis each,
  // cheaper as angle and axis than as Euler angles, normalised once for all.
  if (roll_ != appliedRoll_) {
    appliedRoll_ = roll_;
    TurnAll(rollingWheels, Quaternion::AngleAxis(roll_, Vector3::right()));
  }
  if (controller->steerAngle() != appliedSteer_) {
    appliedSteer_ = controller->steerAngle();
    TurnAll(steeredWheels, Quaternion::AngleAxis(appliedSteer_, Vector3::up()));
  }
  const VehicleLights& lights = controller->lights;
  Light(Headlight, lights.headlightsOn());
  Light(TailLight, lights.headlightsOn() || lights.brakeLightsOn());
  Light(LeftIndicator, lights.IndicatorLit(IndicatorSide::Left));
  Light(RightIndicator, lights.IndicatorLit(IndicatorSide::Right));
}

void VehicleLooks::TurnAll(std::vector<Ref<Transform>>& wheels, const Quaternion& turn) {
  const Quaternion unit = turn.normalized();
  const bool finite = turn.isFinite();
  for (Ref<Transform>& wheel : wheels) {
    Transform* t = wheel.get();
    if (!t) continue;
    // A turn that is not a number is refused (and said so) as any other is.
    if (finite) t->set_normalizedLocalRotation(unit);
    else t->set_localRotation(turn);
  }
}

void VehicleLooks::Light(Lamp lamp, bool lit) {
  if (lit_[lamp] == lit) return;
  lit_[lamp] = lit;
  LampSet& set = lamps[lamp];
  // Swapping shared materials: no copy per vehicle, nothing made per frame.
  for (Ref<MeshRenderer>& r : set.renderers) {
    if (r && set.on && set.off) r->set_sharedMaterial(lit ? set.on : set.off);
  }
}

void VehicleLooks::RemapRefs(const RefRemap& remap) {
  remap(controller_);
  remap.All(steeredWheels);
  remap.All(rollingWheels);
  for (LampSet& set : lamps) remap.All(set.renderers);
  for (Ref<Transform>& door : doors) remap(door);
}

void VehicleLooks::SetDoorOpen(bool right, bool open) {
  int side = right ? 1 : 0;
  if (doorOpen_[side] == open || !doors[side]) return;
  doorOpen_[side] = open;
  // A sliding door: back along the body by its own length.
  Vector3 p = doors[side]->localPosition();
  p.z += open ? -doors[side]->localScale().z : doors[side]->localScale().z;
  doors[side]->set_localPosition(p);
}

}  // namespace busway
