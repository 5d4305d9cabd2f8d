#pragma once
// GoalArea: the part a bus stop and a parking bay share: a trigger over a
// stretch of road that notes the vehicle inside it, and the rectangle on
// the road (its bay) the vehicle is measured against.

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/content/level_goals.h"

namespace busway {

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
  // The vehicle's body as a box: its collider's where it has one, else the size it was tuned for.
  struct Body {
    Vector3 centre;
    float halfWidth;
    float halfLength;
  };
  static Body BodyOf(const VehicleController& vehicle);
  // The corners of the vehicle's footprint on the road, in route coordinates.
  std::array<RoutePoint, 4> Footprint(const VehicleController& vehicle);
  // Whether it has been standing still for `seconds` (counted in fixed steps).
  bool StillFor(const VehicleController& vehicle, bool inPlace, float seconds);
  // Every listener on the vehicle's object.
  template <class F>
  void Tell(VehicleController& vehicle, F&& f);
  // Called when the vehicle leaves the trigger, before it is forgotten.
  virtual void Left(VehicleController&) {}

 private:
  Ref<VehicleController> vehicle_;
  Ref<LevelRoute> level_;
  int pieceHint_ = -1;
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
}  // namespace busway
