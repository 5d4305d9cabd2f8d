#pragma once
// ParkingBay: the bay a "bay" level ends in, on the object over it (a
// trigger a little larger than the marked bay). A vehicle parks by standing
// still (below kStillSpeed for kParkSeconds) wholly inside the bay, its
// heading within kParkHeadingDegrees of the bay's either way round (Reverse
// levels back into it). Parking is told to the vehicle's listeners, once.

#include "game/content/goal_area.h"

namespace busway {

class ParkingBay : public GoalArea {
 public:
  bool parked() const { return parked_; }
  // Whether the vehicle stands wholly inside, heading along the bay.
  bool Holds(const VehicleController& vehicle);

  void FixedUpdate() override;

 private:
  bool parked_ = false;
};

}  // namespace busway
