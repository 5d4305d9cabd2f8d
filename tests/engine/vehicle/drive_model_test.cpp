/*
 * Steps the drive model and the gearbox directly, with no scene or vehicle object around them. A
 * Sim holds everything the model reads and writes; Run advances it in fixed steps, and tests then
 * look at its speed, slide, turn rate and gear. State carries over from one Run to the next, so
 * later checks in a test continue the same drive. The last tests step a gearbox alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/vehicle/drive_model.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

// Seconds per step, so 50 steps make one second.
constexpr float kStep = 0.02f;

// The drive model alone, stepped as the physics would step it.
struct Sim {
  DriveTuning tuning;
  DriveConditions conditions;
  // The aids start switched off, so a test sees the bare model unless it turns one on.
  DriveAids aids{false, false, false, false};
  Gearbox gearbox;
  DriveState state;
  float heading = 0.0f;  // radians turned so far

  void Run(const DriveInputs& in, float seconds) {
    // Rounds instead of truncating: a float division landing just under 15 for 0.3 s would
    // otherwise lose a step.
    int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
      DriveModel::Drive(tuning, conditions, in, aids, kStep, gearbox, state);
      // The model gives only a turn rate, so the heading is summed here: 0.5 radians a second for
      // 2 s adds 1 radian.
      heading += state.r * kStep;
    }
  }
  // Takes the size of the speed, so reversing counts as well. From metres a second, 20 becomes 72.
  float kmh() const { return std::fabs(state.u) * 3.6f; }
};

DriveInputs Throttle(float t, float steer = 0.0f) {
  DriveInputs in;
  in.throttle = t;
  in.steer = steer;
  return in;
}

TEST(DriveModel, ThrottleAcceleratesForwardThroughTheGearsToTopSpeed) {
  Sim sim;
  sim.Run(Throttle(1), 5);
  EXPECT_GT(sim.state.u, 5.0f);
  EXPECT_NEAR(sim.state.v, 0.0f, 1e-4f);
  EXPECT_GT(sim.gearbox.gear(), Gearbox::kFirst) << "the automatic box should have shifted up";
  // Long enough to level off. The band is uneven on purpose: hardly any overshoot is allowed, but
  // drag may hold the bus a little under its limit.
  sim.Run(Throttle(1), 120);
  EXPECT_LE(sim.kmh(), sim.tuning.topSpeedKmh + 0.5f);
  EXPECT_GT(sim.kmh(), sim.tuning.topSpeedKmh - 5.0f);
}

TEST(DriveModel, ReverseGearDrivesBackwardsUpToItsOwnTopSpeed) {
  Sim sim;
  sim.gearbox.Reset(Gearbox::kReverse, 600);
  sim.Run(Throttle(1), 2);
  // The throttle is still positive; the gear alone makes the forward speed negative.
  EXPECT_LT(sim.state.u, -1.0f);
  sim.Run(Throttle(1), 60);
  EXPECT_LE(sim.kmh(), sim.tuning.reverseTopSpeedKmh + 0.5f);
  EXPECT_EQ(sim.gearbox.gear(), Gearbox::kReverse) << "auto shifting never leaves reverse";
}

TEST(DriveModel, BrakeStopsAndHoldsWithoutRollingBack) {
  Sim sim;
  sim.state.u = 20.0f;
  DriveInputs brake;
  brake.brake = 1.0f;
  sim.Run(brake, 6);
  // Exactly zero, not nearly: a brake that overshot would push the speed below zero and the bus
  // would creep backwards.
  EXPECT_EQ(sim.state.u, 0.0f);
  sim.Run(brake, 2);
  EXPECT_EQ(sim.state.u, 0.0f);
}

// Braked to a stop out of a turn, the last sideways slide and turning fade
// out: within a fraction of a second of stopping it stands exactly still.
TEST(DriveModel, ABrakedStopFromATurnEndsAtRest) {
  Sim sim;
  sim.aids = DriveAids{};
  sim.state = DriveState{};
  sim.state.u = 8.0f;
  sim.state.v = 0.6f;
  sim.state.r = 0.25f;
  sim.state.steerAngle = 20.0f;
  DriveInputs brake;
  brake.brake = 1.0f;
  brake.steer = 0.5f;
  // Goes one step at a time to catch the very step on which the bus stops, so the 0.3 s below
  // counts from there. The cap of 500 steps, or 10 s, keeps a bus that never stops from hanging
  // the test.
  for (int i = 0; i < 500 && sim.state.u != 0.0f; ++i) sim.Run(brake, kStep);
  ASSERT_EQ(sim.state.u, 0.0f);
  sim.Run(brake, 0.3f);
  EXPECT_EQ(sim.state.v, 0.0f);
  EXPECT_EQ(sim.state.r, 0.0f);
  sim.Run(Throttle(1), 1);
  EXPECT_GT(sim.state.u, 0.5f) << "it drives off again";
}

TEST(DriveModel, CoastingSlowsDownFromDragAndRolling) {
  Sim sim;
  sim.state.u = 20.0f;
  sim.Run(DriveInputs{}, 5);
  // Bounded on both sides: drag must take off more than 1 m/s in 5 s, but must not act like a
  // brake and stop the bus.
  EXPECT_LT(sim.state.u, 19.0f);
  EXPECT_GT(sim.state.u, 0.0f);
}

TEST(DriveModel, SteeringRightTurnsRightAndTheLockNarrowsWithSpeed) {
  // The lock narrows from 40 degrees at rest to 10 at 80 km/h and stays there at higher speeds.
  EXPECT_FLOAT_EQ(DriveModel::SteerLock(DriveTuning{}, 0), 40.0f);
  EXPECT_FLOAT_EQ(DriveModel::SteerLock(DriveTuning{}, 80), 10.0f);
  EXPECT_FLOAT_EQ(DriveModel::SteerLock(DriveTuning{}, 200), 10.0f);

  Sim right, left;
  right.state.u = left.state.u = 8.0f;
  right.Run(Throttle(0.3f, 1.0f), 2);
  left.Run(Throttle(0.3f, -1.0f), 2);
  EXPECT_GT(right.heading, 0.3f);
  // Opposite steering from the same start must give the mirror image, which would show up any bias
  // to one side.
  EXPECT_NEAR(left.heading, -right.heading, 1e-4f);
  EXPECT_LE(std::fabs(right.state.steerAngle), DriveModel::SteerLock(right.tuning, right.kmh()) + 1e-3f);
}

TEST(DriveModel, DeadEngineOrNeutralGivesNoDrive) {
  for (int c = 0; c < 2; ++c) {
    Sim sim;
    if (c == 0) sim.conditions.engineRunning = false;
    if (c == 1) sim.conditions.neutral = true;
    sim.Run(Throttle(1), 3);
    EXPECT_EQ(sim.state.u, 0.0f) << (c == 0 ? "engine off" : "neutral");
  }
}

// Each aid, the same inputs from the same start with the aid off and on: the
// drive must come out measurably different, the way the aid is meant to push it.
struct AidCase {
  std::string name;
  // Switches on the one aid under test; it is applied to the second Sim only.
  std::function<void(DriveAids&)> enable;
  std::function<void(Sim&)> setUp;
  DriveInputs inputs;
  float seconds;
  // Boils a finished run down to one number, with the sign removed where only the size matters.
  std::function<float(const Sim&)> measure;
  bool aidIncreases;  // the measure grows with the aid on
};

TEST(DriveModel, EachAidMeasurablyChangesTheDrive) {
  DriveInputs hardBrakeSteer;
  hardBrakeSteer.brake = 1.0f;
  hardBrakeSteer.steer = 1.0f;
  const AidCase cases[] = {
      {"ABS keeps steering while braking hard", [](DriveAids& a) { a.abs = true; },
       [](Sim& s) { s.state.u = 20.0f; }, hardBrakeSteer, 1.5f,
       [](const Sim& s) { return std::fabs(s.heading); }, true},
      {"TCS limits wheel spin on ice", [](DriveAids& a) { a.tcs = true; },
       [](Sim& s) { s.conditions.grip = 0.2f; }, Throttle(1), 4.0f,
       [](const Sim& s) { return s.state.u; }, true},
      {"ESP damps a spin", [](DriveAids& a) { a.esp = true; },
       [](Sim& s) {
         s.state.u = 20.0f;
         s.state.r = 0.8f;
       },
       DriveInputs{}, 0.5f, [](const Sim& s) { return std::fabs(s.state.r); }, false},
      {"steering assist bleeds off lateral slip", [](DriveAids& a) { a.steeringAssist = true; },
       [](Sim& s) {
         s.state.u = 15.0f;
         s.state.v = 3.0f;
         s.conditions.grip = 0.3f;
       },
       DriveInputs{}, 0.3f, [](const Sim& s) { return std::fabs(s.state.v); }, false},
  };
  for (const AidCase& c : cases) {
    Sim off, on;
    // Both runs get the same start and the same inputs, so the aid is the only difference between
    // them.
    c.setUp(off);
    c.setUp(on);
    c.enable(on.aids);
    off.Run(c.inputs, c.seconds);
    on.Run(c.inputs, c.seconds);
    float without = c.measure(off), with = c.measure(on);
    if (c.aidIncreases) {
      // The 15 percent margin keeps rounding from passing as an effect: 0.40 without the aid needs
      // more than 0.461 with it. The small constant still demands a difference when the first
      // value is zero.
      EXPECT_GT(with, without * 1.15f + 1e-3f) << c.name << ": off " << without << ", on " << with;
    } else {
      // The other way round, 0.40 without the aid has to fall below 0.34.
      EXPECT_LT(with, without * 0.85f) << c.name << ": off " << without << ", on " << with;
    }
  }
}

TEST(DriveModel, AidsReportWhenTheyAct) {
  Sim ice;
  ice.conditions.grip = 0.2f;
  ice.aids.tcs = true;
  ice.Run(Throttle(1), 0.5f);
  EXPECT_TRUE(ice.state.aids.tcs);
  EXPECT_FALSE(ice.state.wheelSpin);
  ice.aids.tcs = false;
  // Same run, five more steps: the flags describe what is happening now, so the aid's flag clears
  // and wheel spin shows.
  ice.Run(Throttle(1), 0.1f);
  EXPECT_TRUE(ice.state.wheelSpin);
  EXPECT_FALSE(ice.state.aids.tcs);
}

// Needs the engine fixture for its log check. The plain test further down uses another suite name
// because GoogleTest does not allow TEST and TEST_F in one suite.
class GearboxTest : public EngineTest {};

TEST_F(GearboxTest, ShiftTakesTheShiftTimeAndRefusesMissingGears) {
  GearboxTuning tuning;
  Gearbox box;
  ASSERT_TRUE(box.Request(tuning, Gearbox::kReverse));
  EXPECT_TRUE(box.shifting());
  Gearbox::StepInput in;
  // Automatic shifting is off so that the box cannot choose a gear of its own during the timing.
  in.autoShift = false;
  float elapsed = 0.0f;
  // The 5 s limit makes a shift that never ends fail the checks below instead of looping forever.
  while (box.shifting() && elapsed < 5.0f) {
    EXPECT_EQ(box.gear(), Gearbox::kFirst) << "the old gear holds until the clutch comes back";
    box.Step(tuning, in, kStep);
    elapsed += kStep;
  }
  EXPECT_EQ(box.gear(), Gearbox::kReverse);
  EXPECT_NEAR(elapsed, tuning.shiftTime, kStep + 1e-4f);
  // The negative ratio is what turns positive throttle into backward drive.
  EXPECT_LT(box.Ratio(tuning), 0.0f);

  EXPECT_FALSE(box.Request(tuning, -2));
  // The number of forward gears is not itself a gear; valid ones stop below it. A refused request
  // leaves both the gear and the shifting state as they were.
  EXPECT_FALSE(box.Request(tuning, tuning.forwardGears));
  EXPECT_EQ(box.gear(), Gearbox::kReverse);
  EXPECT_FALSE(box.shifting());
  EXPECT_TRUE(Logged("no gear -2"));
}

TEST(Gearbox, AutoShiftsDownWhenTheWheelsSlow) {
  GearboxTuning tuning;
  Gearbox box;
  box.Reset(3, 1500);
  Gearbox::StepInput in;
  in.wheelRpm = 10.0f;
  // 200 steps are 4 s, leaving time for more than one shift on the way down from gear 3. With the
  // wheels almost still, the engine speed rests at idle instead of following them to zero.
  for (int i = 0; i < 200; ++i) box.Step(tuning, in, kStep);
  EXPECT_EQ(box.gear(), Gearbox::kFirst);
  EXPECT_FLOAT_EQ(box.rpm(), tuning.idleRpm);
}

}  // namespace
}  // namespace busway
