#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/vehicle/drive_rest.h"

namespace busway {
namespace {

constexpr float kStep = 0.02f;

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// What changes in a stretch of steps, over what the stretch before left.
struct Stretch {
  const char* what;
  int steps;
  std::function<void(DriveTuning&, DriveConditions&, DriveInputs&)> change;
};

// The drive model and the rest-remembering drive, stepped side by side
// through standing, changes made while standing, and driving off: every step
// must agree bit for bit, and the standing ones must have been answered from
// memory.
TEST(DriveRest, AnswersRepeatedStandingStepsExactlyAsTheModelDoes) {
  DriveTuning tuning;
  DriveConditions conditions;
  DriveInputs in;
  DriveAids aids;
  Gearbox plainBox, restBox;
  DriveState plain, rest;
  plain.u = rest.u = 4.0f;
  DriveRest memory;

  const std::vector<Stretch> stretches = {
      {"braking to a stop, wheels turned", 150, [](auto&, auto&, DriveInputs& i) { i.brake = 1.0f, i.steer = 0.6f; }},
      {"the steering lock retuned at a standstill", 50, [](DriveTuning& t, auto&, auto&) { t.maxSteerAngle = 25.0f; }},
      {"the wheels turned the other way", 50, [](auto&, auto&, DriveInputs& i) { i.steer = -0.3f; }},
      {"the gearbox tuning changed (idle speed)", 50, [](DriveTuning& t, auto&, auto&) { t.gearbox.idleRpm = 700.0f; }},
      {"the engine stopped", 50, [](auto&, DriveConditions& c, auto&) { c.engineRunning = false; }},
      {"the engine started, the box in neutral", 50,
       [](auto&, DriveConditions& c, auto&) { c.engineRunning = true, c.neutral = true; }},
      {"in gear, driving off", 100,
       [](auto&, DriveConditions& c, DriveInputs& i) { c.neutral = false, i.brake = 0.0f, i.throttle = 0.8f; }},
      {"braking to a stop again", 300, [](auto&, auto&, DriveInputs& i) { i.throttle = 0.0f, i.brake = 1.0f; }},
  };
  long standingSteps = 0;
  for (const Stretch& stretch : stretches) {
    stretch.change(tuning, conditions, in);
    for (int i = 0; i < stretch.steps; ++i) {
      if (plain.u == 0.0f) ++standingSteps;
      DriveModel::Drive(tuning, conditions, in, aids, kStep, plainBox, plain);
      memory.Drive(tuning, conditions, in, aids, kStep, restBox, rest);
      ASSERT_EQ(Bits(rest.u), Bits(plain.u)) << stretch.what << ", step " << i;
      ASSERT_EQ(Bits(rest.v), Bits(plain.v)) << stretch.what << ", step " << i;
      ASSERT_EQ(Bits(rest.r), Bits(plain.r)) << stretch.what << ", step " << i;
      ASSERT_EQ(Bits(rest.steerAngle), Bits(plain.steerAngle)) << stretch.what << ", step " << i;
      ASSERT_EQ(restBox.gear(), plainBox.gear()) << stretch.what << ", step " << i;
      ASSERT_EQ(Bits(restBox.rpm()), Bits(plainBox.rpm())) << stretch.what << ", step " << i;
    }
  }
  EXPECT_EQ(plain.u, 0.0f) << "the last stretch should end standing";
  EXPECT_FLOAT_EQ(plain.steerAngle, -0.3f * 25.0f) << "at the retuned lock";
  // Every standing stretch settles within its first steps (the wheels turn at
  // 90 degrees a second), and the rest of it is a repeat.
  EXPECT_GT(memory.skipped(), standingSteps / 2);
}

}  // namespace
}  // namespace busway
