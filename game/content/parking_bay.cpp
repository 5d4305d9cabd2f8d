/*
 * Watches the vehicle on physics steps until it has stood still within the bay, then latches the
 * result and tells its listeners.
 */
#include "game/content/parking_bay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace busway {

bool ParkingBay::Holds(const VehicleController& vehicle) {
  const Route* road = route();
  if (!road) return false;
  if (!AllCorners(vehicle, [&](const RoutePoint& p) { return area.Contains(p); })) return false;
  Vector3 f = vehicle.transform()->forward();
  float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  // The difference wraps round the circle: a bay at 350 degrees and a vehicle at 10 are 20 apart,
  // not 340.
  float off = std::fabs(Mathf::DeltaAngle(road->PoseAt(area.middleAt()).heading, heading));
  return off <= kParkHeadingDegrees || off >= 180.0f - kParkHeadingDegrees;
}

void ParkingBay::FixedUpdate() {
  VehicleController* v = vehicle();
  if (!v || parked_) return;
  if (!StillFor(*v, [&] { return Holds(*v); }, kParkSeconds)) return;
  // Set before the telling, so a listener that asks parked() already gets true.
  parked_ = true;
  Tell(*v, [&](LevelGoalListener& l) { l.OnParked(*this); });
}

}  // namespace busway
