#pragma once
// Autopilot: drives its object's VehicleController along the running level's
// route to the finish, through the controller's inputs only (steer, throttle,
// brake, and the reverse gear on levels driven backwards), as a player would.
//
// At the first physics step it plans a line through the level: the road's
// width less the vehicle's, with the hurdles and barriers found in the scene
// cut out of it, walked by the smoothest lateral path that fits. Then every
// physics step it steers toward a point ahead on that line and holds a speed
// the line's bends and the remaining distance allow. The level's goals are
// part of the line: at each bus stop it pulls in with its door in the bay,
// stands until the passengers are aboard and pulls out again; a "bay" level
// ends with it standing wholly in the parking bay. Deterministic: the same
// level and vehicle give the same drive.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/content/route.h"

namespace busway {

// Game seconds a drive may take before it counts as stuck (validate-levels,
// drive-to-finish).
inline constexpr double kDriveTimeLimit = 300.0;

class BusStop;
class LevelRoute;
class VehicleController;

class Autopilot : public Component {
 public:
  Autopilot() = default;
  Autopilot(const Autopilot& other);

  // The route to follow; when empty, the first LevelRoute of the loaded scenes.
  Ref<LevelRoute> level;
  float cruiseSpeed = 9.0f;  // m/s forwards; backwards the gearbox limits it
  float clearance = 0.35f;   // metres kept from hurdles and walls beyond the body

  // Set when no line through the level fits the vehicle; the drive then does
  // not start.
  bool planFailed() const { return planFailed_; }
  const std::string& planError() const { return planError_; }
  bool planned() const { return planned_; }
  // Metres along the route the vehicle has reached.
  float progress() const { return progress_; }

  void FixedUpdate() override;

 private:
  // Where the rear axle halts for a goal, and the band of offsets (and the
  // steepest heading, in cells a metre) it keeps within `settle` metres of it.
  struct Goal {
    float haltAt = 0.0f, settle = 0.0f;
    float lo = 0.0f, hi = 0.0f;
    int maxSlope = 0;
    Ref<BusStop> stop;
    bool isStop = false;  // else the parking bay
  };
  void FindGoals(const LevelRoute& info, float halfLength, float halfWidth, bool backwards);
  // The speed the next goal allows at `at`, and whether to hold the brake.
  float GoalSpeed(float at, bool& hold);
  bool Plan(VehicleController& vehicle);
  float LineOffset(float at) const;
  float SpeedLimit(float at) const;

  Ref<VehicleController> vehicle_;
  Ref<LevelRoute> route_;
  // The line of the rear axle: its offset every metre along the route from
  // lineStart_, and the speed allowed there.
  std::vector<float> line_;
  std::vector<float> speedLimit_;
  std::vector<Goal> goals_;  // in order along the route
  size_t nextGoal_ = 0;
  float lineStart_ = 0.0f;
  float rearAxle_ = 0.0f;  // metres behind the centre of mass
  float progress_ = 0.0f;
  int pieceHint_ = -1;
  bool planned_ = false;
  bool planFailed_ = false;
  bool requestedReverse_ = false;
  std::string planError_;
};

}  // namespace busway
