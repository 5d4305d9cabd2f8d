#pragma once
// Autopilot: drives its object's VehicleController along the running level's
// route to the finish, through the controller's inputs only (steer, throttle,
// brake, and the reverse gear on levels driven backwards), as a player would.
//
// At the first physics step it plans a line through the level: the road's
// width less the vehicle's, with the hurdles and barriers found in the scene
// cut out of it, walked by the smoothest lateral path that fits, a bounded
// stretch at a time (LinePlanner), planning on before it runs out. Then every
// physics step it steers toward a point ahead on that line and holds a speed
// the line's bends and the remaining distance allow. The level's goals are
// part of the line: at each bus stop it pulls in with its door in the bay,
// stands until the passengers are aboard and pulls out again; a "bay" level
// ends with it standing wholly in the parking bay. Deterministic: the same
// level and vehicle give the same drive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/content/line_planner.h"
#include "game/content/route.h"

namespace busway {

class BusStop;
class LevelRoute;

// Game seconds a drive of the level may take before it counts as stuck
// (validate-levels, drive-to-finish): three times the level's duration and a
// minute more, so a sound level of any length is given the time it needs.
double DriveTimeLimit(const LevelRoute& level);
class VehicleController;

class Autopilot : public Component {
 public:
  Autopilot() = default;
  Autopilot(const Autopilot& other);
  ~Autopilot() override;

  // The route to follow; when empty, the first LevelRoute of the loaded scenes.
  Ref<LevelRoute> level;
  // The line is searched kHorizon metres ahead and the first kKeep kept; the
  // next stretch is searched when the vehicle is kReplanLead metres short of
  // the kept line's end, so the search costs follow the distance driven. The
  // look ahead past what is kept lets the line set up for a gate or a bend
  // beyond it: 40 m is more than any move across the road takes at the
  // steepest slope, and more than braking from the top speed.
  static constexpr int kHorizon = 200;
  static constexpr int kKeep = 160;
  static constexpr float kReplanLead = 40.0f;

  float cruiseSpeed = 9.0f;  // m/s forwards; backwards the gearbox limits it
  float clearance = 0.35f;   // metres kept from hurdles and walls beyond the body

  // Set when no line through the level fits the vehicle; the drive then does
  // not start.
  bool planFailed() const { return planFailed_; }
  const std::string& planError() const { return planError_; }
  bool planned() const { return planned_; }
  // Metres along the route the vehicle has reached.
  float progress() const { return progress_; }
  // Where the line planned so far ends along the route, how many metres of
  // road its searches covered (a stretch searched ahead counts whole), and
  // how many of its stretches came from the plans of an earlier drive.
  float plannedTo() const { return lineStart_ + static_cast<float>(line_.size()); }
  int metresSearched() const { return metresSearched_; }
  int stretchesFromCache() const { return fromCache_; }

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
  // The next stretch of the line, searched or from the cache.
  bool PlanAhead();
  void AddSpeeds(const LinePlanner::Stretch& stretch);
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
  float planEnd_ = 0.0f;  // where the line ends along the route
  float topSpeed_ = 0.0f;
  std::unique_ptr<LinePlanner> planner_;
  LinePlanner::State next_;  // where the next stretch starts
  uint64_t cacheKey_ = 0;
  size_t stretches_ = 0;
  int metresSearched_ = 0, fromCache_ = 0;
  bool planDone_ = false;
  float rearAxle_ = 0.0f;  // metres behind the centre of mass
  float progress_ = 0.0f;
  int pieceHint_ = -1;
  // The last projection of the rear axle, from where and with which hint.
  Vector3 projectedRear_;
  int projectedHint_ = -2;
  RoutePoint projected_;
  bool planned_ = false;
  bool planFailed_ = false;
  bool requestedReverse_ = false;
  std::string planError_;
};

}  // namespace busway
