#pragma once
// The drive of a heavy vehicle on the ground plane, free of any engine object:
// a bicycle model (one front and one rear axle) with tyre grip that saturates,
// engine force through a gearbox, brakes, rolling resistance and drag, and the
// driving aids. Everything is in the body frame: u forward speed (m/s), v
// lateral speed (m/s, positive to the right), r yaw rate (rad/s, positive
// turning forward toward right, as yaw does).
//
// The model is deterministic: the same tuning, state and inputs give the same
// result bit for bit, which the recorder's replays rely on.

#include "engine/vehicle/gearbox.h"

namespace busway {

struct DriveTuning {
  float mass = 11000.0f;           // kg; the controller uses its body's mass when it has one
  float length = 11.0f;            // m, for the yaw inertia
  float width = 2.5f;              // m
  float wheelbase = 6.0f;          // m
  float rearWeightShare = 0.6f;    // share of the weight on the (driven) rear axle
  float maxEngineTorque = 1100.0f; // N m
  float peakTorqueRpm = 1300.0f;
  float wheelRadius = 0.5f;        // m
  float drivetrainEfficiency = 0.85f;
  float maxBrakeForce = 110000.0f; // N at full brake, all wheels: enough to lock them on a dry road
  float rollingResistance = 0.012f;  // share of the weight
  float dragFactor = 3.0f;         // N per (m/s)^2
  float topSpeedKmh = 90.0f;
  float reverseTopSpeedKmh = 20.0f;
  float maxSteerAngle = 40.0f;         // degrees, at a standstill
  float highSpeedSteerAngle = 10.0f;   // degrees, at and above highSpeedSteerAtKmh
  float highSpeedSteerAtKmh = 80.0f;
  float steerRate = 90.0f;             // degrees per second the wheels turn
  float frontCornering = 6.0f;  // lateral force per radian of slip, per newton of axle load
  float rearCornering = 7.0f;
  float boostTorqueFactor = 1.5f;
  GearboxTuning gearbox;
};

struct DriveInputs {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 (left) .. 1 (right)
  float handbrake = 0.0f; // 0..1
  float boost = 0.0f;     // 0..1
};

struct DriveAids {
  bool abs = true;             // wheels never lock under the brake, so they still steer
  bool tcs = true;             // drive force capped at what the tyres can take
  bool esp = true;             // yaw beyond what the steering asks for is damped
  bool steeringAssist = true;  // lateral slip is bled off toward the heading
  bool operator==(const DriveAids&) const = default;
};

// What the aids did in the last step, for dashboards and tests.
struct AidActivity {
  bool abs = false, tcs = false, esp = false;
  bool operator==(const AidActivity&) const = default;
};

// What the chassis runs under in a step, beside the driver's inputs.
struct DriveConditions {
  float mass = 11000.0f;
  float grip = 1.0f;  // surface friction: 1 dry road, 0.2 ice
  bool engineRunning = true;
  bool neutral = false;
  bool autoShift = true;
  bool operator==(const DriveConditions&) const = default;
};

struct DriveState {
  float u = 0.0f, v = 0.0f, r = 0.0f;
  float steerAngle = 0.0f;  // degrees, the wheels' current angle
  bool frontLocked = false; // brakes locked (no ABS): the front tyres slide
  bool wheelSpin = false;   // drive beyond grip (no TCS): the rear tyres slide
  AidActivity aids;
  bool operator==(const DriveState&) const = default;
};

class DriveModel {
 public:
  static constexpr float kGravity = 9.81f;

  // A whole step: the gearbox follows the wheels, the engine pushes through it,
  // then the chassis moves.
  static void Drive(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
                    const DriveAids& aids, float dt, Gearbox& gearbox, DriveState& state);

  // One step of `dt` seconds. `grip` is the surface friction (1 dry road, 0.2 ice);
  // `engineForce` is the drive force the gearbox delivers at the wheels (signed,
  // negative in reverse, before grip limits).
  static void Step(const DriveTuning& tuning, float mass, const DriveInputs& in, const DriveAids& aids,
                   float grip, float engineForce, float dt, DriveState& state);

  // The steering lock at a speed: wide at walking pace, narrow at speed.
  static float SteerLock(const DriveTuning& tuning, float speedKmh);
  // Engine torque at an rpm (0 past the rev limit).
  static float EngineTorque(const DriveTuning& tuning, float rpm);
  // Drive force at the wheels for a throttle in the gearbox's current state,
  // faded out toward the top speed of the direction of travel.
  static float EngineForce(const DriveTuning& tuning, const Gearbox& gearbox, bool neutral, bool engineRunning,
                           float throttle, float boost, float forwardSpeed);
  // Speed of the driven wheels, rpm, from the forward speed (m/s).
  static float WheelRpm(const DriveTuning& tuning, float forwardSpeed);
};

}  // namespace busway
