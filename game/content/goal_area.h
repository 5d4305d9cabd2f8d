#pragma once
// GoalArea: the part a bus stop and a parking bay share: a trigger over a
// stretch of road that notes the vehicle inside it, and the rectangle on
// the road (its bay) the vehicle is measured against.

#include <array>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/content/level_goals.h"

namespace busway {

class BoxCollider;
class LevelRoute;

class GoalArea : public Component {
 public:
  RouteArea area;  // the bay, in route coordinates

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  // The level's route (found on the level root above), or nullptr.
  const Route* route();
  // The vehicle inside the trigger, or nullptr.
  VehicleController* vehicle() const { return vehicle_.get(); }
  // The vehicle's body as a box: its collider's where it has one, else the
  // size it was tuned for. The collider is looked up as the vehicle enters.
  struct Body {
    Vector3 centre;
    float halfWidth;
    float halfLength;
  };
  Body BodyOf(const VehicleController& vehicle) const;
  // Whether every corner of the vehicle's footprint on the road (in route
  // coordinates) passes `test`. The corners are projected one at a time,
  // starting with the one that failed last: a vehicle on its way to a goal
  // usually fails on that one, and costs one projection a step, not four.
  template <class Test>
  bool AllCorners(const VehicleController& vehicle, Test&& test);
  // Whether it has been standing still for `seconds` (counted in fixed
  // steps) with `inPlace()` true all the while. `inPlace` is asked only while
  // the vehicle stands: a moving one is not still wherever it is.
  template <class InPlace>
  bool StillFor(const VehicleController& vehicle, InPlace&& inPlace, float seconds);
  // Every listener on the vehicle's object.
  template <class F>
  void Tell(VehicleController& vehicle, F&& f);
  // Called when the vehicle leaves the trigger, before it is forgotten.
  virtual void Left(VehicleController&) {}

 private:
  RoutePoint Corner(const VehicleController& vehicle, const Body& body, int corner);
  void CountStill(bool still);

  Ref<VehicleController> vehicle_;
  Ref<BoxCollider> box_;  // the vehicle's own box, when it has one
  Ref<LevelRoute> level_;
  std::array<int, 4> cornerPiece_{-1, -1, -1, -1};  // where each corner was last found
  int failedCorner_ = 0;
  int contacts_ = 0;
  float still_ = 0.0f;
};

}  // namespace busway

#include "game/content/level_goal_listener.h"

namespace busway {
template <class F>
void GoalArea::Tell(VehicleController& vehicle, F&& f) {
  for (LevelGoalListener* listener : vehicle.gameObject()->GetComponents<LevelGoalListener>()) f(*listener);
}

template <class Test>
bool GoalArea::AllCorners(const VehicleController& vehicle, Test&& test) {
  if (!route()) return test(RoutePoint{});  // no road: every corner reads as its start
  const Body body = BodyOf(vehicle);
  for (int k = 0; k < 4; ++k) {
    const int corner = (failedCorner_ + k) % 4;
    if (!test(Corner(vehicle, body, corner))) {
      failedCorner_ = corner;
      return false;
    }
  }
  return true;
}

template <class InPlace>
bool GoalArea::StillFor(const VehicleController& vehicle, InPlace&& inPlace, float seconds) {
  CountStill(std::fabs(vehicle.forwardSpeed()) < kStillSpeed && inPlace());
  return still_ >= seconds;
}
}  // namespace busway
