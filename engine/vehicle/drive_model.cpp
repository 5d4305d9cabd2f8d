#include "engine/vehicle/drive_model.h"

#include <cmath>

#include "engine/core/math.h"

namespace busway {

namespace {
constexpr int kSubsteps = 4;         // keeps the stiff tyres stable at walking pace
constexpr float kMinTyreSpeed = 1.0f;  // m/s: slip is measured against at least this
constexpr float kEspGain = 6.0f;     // 1/s: how hard ESP pulls the yaw rate back
constexpr float kAssistRate = 1.5f;  // 1/s: share of lateral slip the assist bleeds off
constexpr float kTopSpeedFade = 0.05f;  // drive fades over the last 5% below top speed
// A vehicle standing (no forward motion left) holds still once its sideways
// and turning motion fall below these, m/s and rad/s: the tyres at rest grip.
constexpr float kCreepSpeed = 0.01f;
constexpr float kCreepYawRate = 0.01f;

struct Axles {
  float a, b;    // centre of mass to front and rear axle, m
  float nf, nr;  // axle loads, N
  float iz;      // yaw inertia, kg m^2
};

// Static load split: the nearer axle carries more, so a rear share of 0.6 on a 6 m wheelbase puts
// the front axle 3.6 m and the rear 2.4 m from the centre of mass. Yaw inertia is that of a
// uniform box. The floors keep later divisions by wheelbase and inertia away from zero.
Axles AxlesOf(const DriveTuning& tuning, float mass) {
  float wheelbase = std::max(tuning.wheelbase, 0.5f);
  float rearShare = Mathf::Clamp(tuning.rearWeightShare, 0.1f, 0.9f);
  float weight = mass * DriveModel::kGravity;
  float iz = mass * (tuning.length * tuning.length + tuning.width * tuning.width) / 12.0f;
  return {wheelbase * rearShare, wheelbase * (1.0f - rearShare), weight * (1.0f - rearShare), weight * rearShare,
          std::max(iz, 1.0f)};
}

// Grip left for cornering on each axle after braking and traction took theirs.
struct Grip {
  // Factors on the cornering caps, 1 being full side grip. Reductions multiply, so ABS braking
  // with a full handbrake leaves the rear 0.8 * 0.2 = 0.16.
  float front = 1.0f, rear = 1.0f;
};

float LimitTraction(float drive, float cap, const DriveAids& aids, DriveState& s, Grip& grip) {
  if (std::fabs(drive) <= cap) return drive;
  if (aids.tcs) {
    s.aids.tcs = true;
    // Staying just under the cap leaves the rear side grip untouched, unlike the wheelspin case
    // below.
    return Mathf::Sign(drive) * cap * 0.95f;
  }
  // Spinning tyres pull with sliding friction only and lose most of their side grip.
  s.wheelSpin = true;
  grip.rear *= 0.35f;
  return Mathf::Sign(drive) * cap * 0.6f;
}

float BrakeForce(const DriveTuning& tuning, const DriveInputs& in, const DriveAids& aids, float mu, float mass,
                 const Axles& ax, DriveState& s, Grip& grip) {
  float demand = Mathf::Clamp01(in.brake) * tuning.maxBrakeForce;
  float cap = mu * mass * DriveModel::kGravity;
  float force = demand;
  // At 11000 kg on a dry road the cap is 107910 N, so a full 110000 N demand passes the 91724 N
  // threshold: ABS then holds 91724 N, while locked wheels give 75537 N. Below 0.5 m/s the demand
  // is applied as it is.
  if (demand > 0.85f * cap && std::fabs(s.u) > 0.5f) {
    if (aids.abs) {
      s.aids.abs = true;
      force = 0.85f * cap;
      grip.front *= 0.8f;
      grip.rear *= 0.8f;
    } else {
      // Locked wheels slide: less stopping power, and no steering at all.
      s.frontLocked = true;
      force = 0.7f * cap;
      grip.front *= 0.1f;
      grip.rear *= 0.1f;
    }
  }
  // The handbrake acts on the rear axle alone and adds to the foot brake. Fully on, it leaves a
  // fifth of the rear side grip, so the tail can swing out.
  float handbrake = Mathf::Clamp01(in.handbrake);
  grip.rear *= 1.0f - 0.8f * handbrake;
  return force + handbrake * 0.7f * mu * ax.nr;
}

// `tanDelta`: the tangent of the wheels' angle, the same in every substep of a step.
float EspMoment(const DriveTuning& tuning, float mu, float mass, const Axles& ax, float tanDelta, DriveState& s) {
  if (std::fabs(s.u) < 2.0f) return 0.0f;
  float wheelbase = ax.a + ax.b;
  float limit = mu * DriveModel::kGravity / std::fabs(s.u);
  float target = Mathf::Clamp(s.u * tanDelta / wheelbase, -limit, limit);
  bool oversteer = std::fabs(s.r) > std::fabs(target) + 0.02f || s.r * target < -1e-4f;
  if (!oversteer) return 0.0f;
  s.aids.esp = true;
  // ESP works by braking single wheels: it cannot turn harder than they grip.
  float cap = mu * mass * DriveModel::kGravity * tuning.width * 0.5f;
  return Mathf::Clamp(-kEspGain * (s.r - target) * ax.iz, -cap, cap);
}
}  // namespace

void DriveModel::Step(const DriveTuning& tuning, float mass, const DriveInputs& in, const DriveAids& aids, float grip,
                      float engineForce, float dt, DriveState& s) {
  if (!(dt > 0.0f)) return;
  mass = std::max(mass, 1.0f);
  const Axles ax = AxlesOf(tuning, mass);
  const float mu = Mathf::Clamp(std::isfinite(grip) ? grip : 1.0f, 0.05f, 2.0f);

  float lock = SteerLock(tuning, std::fabs(s.u) * 3.6f);
  s.steerAngle = Mathf::MoveTowards(s.steerAngle, Mathf::Clamp(in.steer, -1.0f, 1.0f) * lock, tuning.steerRate * dt);
  const float delta = s.steerAngle * Mathf::Deg2Rad;
  const float cosD = std::cos(delta), sinD = std::sin(delta);
  const float tanD = aids.esp ? std::tan(delta) : 0.0f;

  s.aids = {};
  s.frontLocked = s.wheelSpin = false;
  Grip left;
  const float drive = LimitTraction(engineForce, mu * ax.nr, aids, s, left);
  const float resist = BrakeForce(tuning, in, aids, mu, mass, ax, s, left) + tuning.rollingResistance * mass * kGravity;
  const float frontCap = mu * ax.nf * left.front, rearCap = mu * ax.nr * left.rear;
  const float cf = tuning.frontCornering * ax.nf, cr = tuning.rearCornering * ax.nr;

  const float h = dt / kSubsteps;
  for (int i = 0; i < kSubsteps; ++i) {
    float frontSide = s.v + ax.a * s.r;
    float frontLong = s.u * cosD + frontSide * sinD;
    float frontLat = frontSide * cosD - s.u * sinD;
    float fyf = Mathf::Clamp(-cf * frontLat / std::max(std::fabs(frontLong), kMinTyreSpeed), -frontCap, frontCap);
    float rearLat = s.v - ax.b * s.r;
    float fyr = Mathf::Clamp(-cr * rearLat / std::max(std::fabs(s.u), kMinTyreSpeed), -rearCap, rearCap);

    float moment = ax.a * fyf * cosD - ax.b * fyr;
    if (aids.esp) moment += EspMoment(tuning, mu, mass, ax, tanD, s);

    float u = s.u + ((drive - fyf * sinD) / mass + s.v * s.r) * h;
    float v = s.v + ((fyf * cosD + fyr) / mass - s.u * s.r) * h;
    float r = s.r + moment / ax.iz * h;

    // Resistance opposes the motion and never reverses it: a braked vehicle stops and stays.
    float slow = (resist + tuning.dragFactor * u * u) / mass * h;
    u = std::fabs(u) <= slow ? 0.0f : u - Mathf::Sign(u) * slow;
    if (aids.steeringAssist) v -= v * std::min(1.0f, kAssistRate * h);

    s.u = u;
    s.v = v;
    s.r = r;
  }
  // Left to the substeps, the last of that motion only fades and never ends:
  // the vehicle would creep by fractions of a millimetre for seconds, and its
  // body never come to rest (a resting body costs the physics nothing).
  if (s.u == 0.0f && std::fabs(s.v) < kCreepSpeed && std::fabs(s.r) < kCreepYawRate) s.v = s.r = 0.0f;
}

void DriveModel::Drive(const DriveTuning& tuning, const DriveConditions& c, const DriveInputs& in,
                       const DriveAids& aids, float dt, Gearbox& gearbox, DriveState& state) {
  Gearbox::StepInput gear;
  gear.wheelRpm = WheelRpm(tuning, state.u);
  gear.throttle = in.throttle;
  gear.engineRunning = c.engineRunning;
  gear.neutral = c.neutral;
  gear.autoShift = c.autoShift;
  gearbox.Step(tuning.gearbox, gear, dt);
  // Must come after the gearbox step: it reads the rpm, gear and clutch state that step has just
  // set.
  float force = EngineForce(tuning, gearbox, c.neutral, c.engineRunning, in.throttle, in.boost, state.u);
  Step(tuning, c.mass, in, aids, c.grip, force, dt, state);
}

float DriveModel::SteerLock(const DriveTuning& tuning, float speedKmh) {
  float at = std::max(tuning.highSpeedSteerAtKmh, 1.0f);
  // With the default tuning, 40 km/h is halfway to 80 and gives 25 degrees, between 40 and 10.
  return Mathf::Lerp(tuning.maxSteerAngle, tuning.highSpeedSteerAngle, speedKmh / at);
}

float DriveModel::EngineTorque(const DriveTuning& tuning, float rpm) {
  const GearboxTuning& g = tuning.gearbox;
  // The gearbox lets rpm run up to 1.1 times maxRpm, so this cut is reached and acts as the rev
  // limiter.
  if (rpm > g.maxRpm) return 0.0f;
  // A parabola around the peak: at 2400 rpm x is 1100 / 1800 = 0.61, leaving about 81% of the peak
  // torque.
  float x = (rpm - tuning.peakTorqueRpm) / std::max(g.maxRpm - g.idleRpm, 1.0f);
  return std::max(0.0f, tuning.maxEngineTorque * (1.0f - 0.5f * x * x));
}

float DriveModel::WheelRpm(const DriveTuning& tuning, float forwardSpeed) {
  return forwardSpeed / std::max(tuning.wheelRadius, 0.05f) * 60.0f / (2.0f * Mathf::PI);
}

float DriveModel::EngineForce(const DriveTuning& tuning, const Gearbox& gearbox, bool neutral, bool engineRunning,
                              float throttle, float boost, float forwardSpeed) {
  if (!engineRunning || !gearbox.Connected(neutral)) return 0.0f;
  float torque = EngineTorque(tuning, gearbox.rpm()) * Mathf::Clamp01(throttle);
  // Boost is a switch at 0.5 and does not scale with the input.
  if (boost > 0.5f) torque *= tuning.boostTorqueFactor;
  float force = torque * gearbox.Ratio(tuning.gearbox) * tuning.drivetrainEfficiency / std::max(tuning.wheelRadius, 0.05f);
  float top = (gearbox.gear() == Gearbox::kReverse ? tuning.reverseTopSpeedKmh : tuning.topSpeedKmh) / 3.6f;
  // Fades only a force that pushes along the motion, so the engine can still work against a roll
  // the other way. With a top speed of 25 m/s the fade spans 1.25 m/s, and 24.375 m/s gets half
  // the force.
  if (force * forwardSpeed > 0.0f) {
    force *= Mathf::Clamp01((top - std::fabs(forwardSpeed)) / std::max(kTopSpeedFade * top, 0.01f));
  }
  return force;
}

}  // namespace busway
