#pragma once
// A level driven by the autopilot in a bare world (the level and a vehicle
// built straight into its scene, nothing else), and the level's slack: how much room the
// autopilot can keep from every hurdle and wall and still finish clean. The
// designers' tools and the shipped levels' tests judge levels by these.

#include <optional>
#include <string>

#include "game/content/level_data.h"
#include "game/content/vehicle_data.h"

namespace busway {

// One level driven to its end.
struct LevelDrive {
  bool completed = false;
  std::string touched;    // the hurdle or barrier hit, when one was
  std::string error;      // why the drive could not start or did not end
  double simSeconds = 0;  // game time driven
  // Where the vehicle ended (world metres) and its heading (degrees), unless
  // it was destroyed: what a change that should keep every drive compares.
  bool hasFinalPose = false;
  float finalX = 0, finalY = 0, finalZ = 0, finalYaw = 0;
};

// The frame a drive runs: 0.1 s, five physics steps, the same steps a 60 Hz
// run takes, with fewer passes over the per-frame hooks in between.
inline constexpr double kDriveFrameStep = 0.1;

// The autopilot's default clearance: what validate-levels drives with.
inline constexpr float kDefaultClearance = 0.35f;

// Resets the world, builds the level and the vehicle into it and drives to the finish,
// keeping `clearance` metres from hurdles and walls beyond the body.
LevelDrive DriveLevel(const LevelData& level, const VehicleData& vehicle, float clearance = kDefaultClearance);

// Slack is tried in steps of this many metres, up to kSlackCeiling.
inline constexpr float kSlackStep = 0.1f;
inline constexpr float kSlackCeiling = 3.0f;

// The widest clearance, in kSlackStep steps, at which the autopilot still
// drives the level clean; none when it cannot at any step. Found by halving
// the range above the lowest clean step: a clearance the plan has no room
// for fails at its first physics step, so most tries cost a frame, and a
// drive clean at two clearances is taken to be clean between them.
std::optional<float> MeasureSlack(const LevelData& level, const VehicleData& vehicle);

}  // namespace busway
