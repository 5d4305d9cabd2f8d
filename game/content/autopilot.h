#pragma once
// Autopilot: drives its object's VehicleController along the running level's
// route to the finish, through the controller's inputs only (steer, throttle,
// brake, and the reverse gear on levels driven backwards), as a player would.
//
// At the first physics step it plans a line through the level: the road's
// width less the vehicle's, with the hurdles and barriers found in the scene
// cut out of it, walked by the smoothest lateral path that fits. Then every
// physics step it steers toward a point ahead on that line and holds a speed
// the line's bends and the remaining distance allow. Deterministic: the same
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
  bool Plan(VehicleController& vehicle);
  float LineOffset(float at) const;
  float SpeedLimit(float at) const;

  Ref<VehicleController> vehicle_;
  Ref<LevelRoute> route_;
  // The line of the rear axle: its offset every metre along the route from
  // lineStart_, and the speed allowed there.
  std::vector<float> line_;
  std::vector<float> speedLimit_;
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
