#include "game/content/vehicle_looks.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"

namespace busway {

void VehicleLooks::LateUpdate() {
  auto* controller = gameObject()->GetComponent<VehicleController>();
  if (!controller) return;
  // Scaled time: a paused game (time almost stopped) leaves the wheels still.
  float metres = controller->forwardSpeed() * Time::deltaTime();
  roll_ = Mathf::Repeat(roll_ + metres / std::max(wheelRadius, 0.05f) * Mathf::Rad2Deg, 360.0f);
  Quaternion roll = Quaternion::Euler(roll_, 0, 0);
  for (Ref<Transform>& wheel : rollingWheels) {
    if (wheel) wheel->set_localRotation(roll);
  }
  Quaternion steer = Quaternion::Euler(0, controller->steerAngle(), 0);
  for (Ref<Transform>& wheel : steeredWheels) {
    if (wheel) wheel->set_localRotation(steer);
  }
  const VehicleLights& lights = controller->lights;
  Light(Headlight, lights.headlightsOn());
  Light(TailLight, lights.headlightsOn() || lights.brakeLightsOn());
  Light(LeftIndicator, lights.IndicatorLit(IndicatorSide::Left));
  Light(RightIndicator, lights.IndicatorLit(IndicatorSide::Right));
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
  remap.All(steeredWheels);
  remap.All(rollingWheels);
  for (LampSet& set : lamps) remap.All(set.renderers);
}

}  // namespace busway
