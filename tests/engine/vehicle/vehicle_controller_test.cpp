/*
 * Drives a vehicle controller through the physics world by setting its public inputs, letting
 * steps pass and reading back gear, speed and pose. Each body test builds its bus with the
 * fixture, which counts time in physics steps of 0.02 s, so Seconds(1) waits for 50 of them.
 * Inputs keep their value until a test writes them again, and several checks rely on a pedal left
 * pressed from an earlier phase. The later tests cover how the player's vehicle is chosen, the
 * lamps, and a recorder that replays a drive step by step.
 */
#include <gtest/gtest.h>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace busway {
namespace {
using testing::VehicleTest;

TEST_F(VehicleTest, ThrottleDrivesForwardAlongTheHeading) {
  VehicleController* bus = Bus("Bus", {5, 0, 5}, 90.0f);  // facing +x
  bus->throttleInput = 1.0f;
  Seconds(3);
  Vector3 p = bus->transform()->position();
  EXPECT_GT(p.x, 10.0f);
  EXPECT_NEAR(p.z, 5.0f, 0.05f);
  EXPECT_GT(bus->speed(), 10.0f);
  // The body's velocity is in metres per second and speed() in km/h, hence the factor: 10 m/s
  // along x must read about 36.
  EXPECT_NEAR(bus->rigid()->velocity().x * 3.6f, bus->speed(), 0.5f);
}

TEST_F(VehicleTest, ReverseGearDrivesBackwards) {
  VehicleController* bus = Bus();
  bus->ShiftTo(Gearbox::kReverse);
  // Read before any step has run: the shift is pending as soon as it is asked for, and the 25
  // steps that follow are enough to complete it.
  EXPECT_TRUE(bus->changingGear());
  Seconds(0.5f);
  EXPECT_EQ(bus->currentGear(), Gearbox::kReverse);
  EXPECT_FALSE(bus->changingGear());
  bus->throttleInput = 1.0f;
  Seconds(3);
  EXPECT_LT(bus->transform()->position().z, -3.0f);
  EXPECT_LT(bus->forwardSpeed(), 0.0f);

  // The bus is still rolling backwards here, so the brake takes that speed off before the throttle
  // is tried in first gear.
  bus->ShiftTo(Gearbox::kFirst);
  bus->throttleInput = 0.0f;
  bus->brakeInput = 1.0f;
  Seconds(2);
  bus->brakeInput = 0.0f;
  bus->throttleInput = 1.0f;
  Seconds(2);
  EXPECT_GT(bus->forwardSpeed(), 1.0f) << "first gear drives forward again";
}

TEST_F(VehicleTest, AMissingGearIsRefusedAndTheRoutineEnds) {
  VehicleController* bus = Bus();
  // Starts the routine directly instead of going through ShiftTo. The log line is expected with no
  // step in between, so the refusal has to come in the part that runs at once; the second that
  // follows would give a wrongly accepted shift time to show.
  RoutineHandle h = bus->StartCoroutine(bus->ChangeGear(9));
  EXPECT_TRUE(Logged("no gear 9"));
  Seconds(1);
  EXPECT_EQ(bus->currentGear(), Gearbox::kFirst);
  (void)h;
}

TEST_F(VehicleTest, AutoReverseTakesTheBrakeAtAStandstillUnlessSemiAutomatic) {
  VehicleController* bus = Bus();
  bus->brakeInput = 1.0f;
  Seconds(2);
  EXPECT_EQ(bus->currentGear(), Gearbox::kFirst) << "off by default";

  // The brake is still fully pressed from the phase above, so the flag alone turns the same input
  // from holding the bus into selecting reverse and driving it.
  bus->autoReverse = true;
  Seconds(3);
  EXPECT_EQ(bus->currentGear(), Gearbox::kReverse);
  EXPECT_LT(bus->forwardSpeed(), -1.0f) << "the brake pedal drives backwards in reverse";
  bus->brakeInput = 0.0f;
  bus->throttleInput = 1.0f;  // brakes the reversing bus, then selects first
  Seconds(5);
  EXPECT_GE(bus->currentGear(), Gearbox::kFirst);
  EXPECT_GT(bus->forwardSpeed(), 1.0f);

  bus->semiAutomaticGear = true;
  bus->throttleInput = 0.0f;
  bus->brakeInput = 1.0f;
  // The bus enters this phase rolling forward. Eight seconds cover both the braking and a wait at
  // standstill in which auto-reverse would otherwise have selected reverse.
  Seconds(8);
  EXPECT_GE(bus->currentGear(), Gearbox::kFirst) << "semi-automatic leaves reverse to the driver";
  EXPECT_EQ(bus->speed(), 0.0f);
}

TEST_F(VehicleTest, KinematicBodyStopsAtOnce) {
  VehicleController* bus = Bus();
  bus->throttleInput = 1.0f;
  Seconds(3);
  // Without real speed beforehand the standstill below would prove nothing, so the test ends here
  // if the bus did not move.
  ASSERT_GT(bus->speed(), 10.0f);
  bus->rigid()->set_isKinematic(true);
  // One step lets the switch take effect. From then on the position must match exactly, although
  // the throttle is still fully pressed.
  Steps(1);
  Vector3 stopped = bus->transform()->position();
  Seconds(1);
  EXPECT_EQ(bus->transform()->position(), stopped);
  EXPECT_EQ(bus->speed(), 0.0f);
}

TEST_F(VehicleTest, KillOrStartEngineStopsARunningEngineAndStartsAStoppedOne) {
  VehicleController* bus = Bus();
  ASSERT_TRUE(bus->engineRunning());
  bus->KillOrStartEngine();
  EXPECT_FALSE(bus->engineRunning());
  EXPECT_EQ(bus->fuelInput(), 0.0f);
  bus->throttleInput = 1.0f;
  Seconds(2);
  EXPECT_EQ(bus->speed(), 0.0f) << "a dead engine gives no drive";
  bus->KillOrStartEngine();
  EXPECT_TRUE(bus->engineRunning());
  EXPECT_EQ(bus->fuelInput(), 1.0f);
  // The throttle has stayed pressed since the engine was stopped, so restarting it is all that is
  // needed to move off.
  Seconds(2);
  EXPECT_GT(bus->speed(), 3.0f);
}

TEST_F(VehicleTest, WithoutControlTheThrottleIsIgnoredButBrakesHold) {
  VehicleController* bus = Bus();
  bus->throttleInput = 1.0f;
  Seconds(3);
  bus->canControl = false;
  bus->brakeInput = 1.0f;
  bus->handbrakeInput = 1.0f;
  Seconds(4);
  EXPECT_EQ(bus->speed(), 0.0f);

  bus->brakeInput = bus->handbrakeInput = 0.0f;
  // Control is still withheld and the throttle is still at 1 from the start of the test; this flag
  // alone lets it through again.
  bus->externalController = true;  // an autopilot drives it
  Seconds(2);
  EXPECT_GT(bus->speed(), 3.0f);
}

// A vehicle held on the brake lets its body rest (it costs the physics
// nothing there) however long the driver waits, and still drives off at the
// throttle or moves when something runs into it.
TEST_F(VehicleTest, ABusStandingOnTheBrakeRestsAndWakesToTheThrottleOrAPush) {
  VehicleController* bus = Bus();
  Seconds(30);  // nobody drives yet
  EXPECT_TRUE(bus->rigid()->IsSleeping());
  // Compared exactly, so even a slight creep over the 1500 idle steps fails.
  EXPECT_EQ(bus->transform()->position(), Vector3{});
  bus->throttleInput = 1.0f;
  bus->steerInput = 0.4f;
  Seconds(3);
  bus->throttleInput = 0.0f;
  bus->brakeInput = 1.0f;
  Seconds(3);
  EXPECT_EQ(bus->speed(), 0.0f);
  EXPECT_TRUE(bus->rigid()->IsSleeping()) << "a braked bus at a standstill rests";
  const Vector3 parked = bus->transform()->position();
  Seconds(30);
  EXPECT_TRUE(bus->rigid()->IsSleeping());
  EXPECT_EQ(bus->transform()->position(), parked);

  bus->brakeInput = 0.0f;
  bus->throttleInput = 1.0f;
  Seconds(1);
  EXPECT_FALSE(bus->rigid()->IsSleeping());
  EXPECT_GT(bus->speed(), 3.0f);

  // Resting again, then hit from the side by a crate.
  bus->throttleInput = 0.0f;
  bus->brakeInput = 1.0f;
  Seconds(4);
  ASSERT_TRUE(bus->rigid()->IsSleeping());
  const Vector3 before = bus->transform()->position();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->set_position(before + Vector3{6, 0, 0});
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  body->set_mass(2000.0f);
  // At 8 m/s the crate covers the 6 m between the centres in 0.75 s, so it reaches the bus within
  // the second waited below.
  body->set_velocity({-8, 0, 0});
  Seconds(1);
  EXPECT_FALSE(bus->rigid()->IsSleeping());
  EXPECT_LT(bus->transform()->position().x, before.x - 0.01f) << "pushed by the crate";
}

TEST_F(VehicleTest, SteeringTurnsTheBodyItself) {
  VehicleController* bus = Bus();
  bus->throttleInput = 0.6f;
  bus->steerInput = 1.0f;
  Seconds(4);
  float yaw = bus->transform()->eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(bus->transform()->position().x, 1.0f) << "turned right toward +x";
}

// Game code that puts the vehicle back on the road writes its transform; the
// very next step drives along the heading it was given, not the old one.
TEST_F(VehicleTest, AVehiclePutBackOnTheRoadDrivesOffAlongItsNewHeading) {
  VehicleController* bus = Bus();  // facing +z
  Seconds(1);
  bus->transform()->SetPositionAndRotation({20, 0, 0}, Quaternion::Euler(0, 90, 0));
  bus->throttleInput = 1.0f;
  // A single step, so a heading remembered from before the move cannot be corrected by later steps
  // before it is seen.
  Steps(1);
  Vector3 v = bus->rigid()->velocity();
  EXPECT_GT(v.x, 0.01f);
  EXPECT_NEAR(v.z, 0.0f, 1e-4f) << "not along the heading it had before";
}

TEST_F(VehicleTest, ActivePlayerIsTheLastEnabledMarkedController) {
  EXPECT_EQ(VehicleController::ActivePlayer(), nullptr);
  VehicleController* traffic = Bus("Traffic");
  EXPECT_EQ(VehicleController::ActivePlayer(), nullptr) << "unmarked controllers are not the player's";
  VehicleController* tagged = Bus("Tagged");
  // The tag and the playerVehicle flag each mark a controller as the player's; the test uses one
  // of each.
  tagged->gameObject()->set_tag("Player");
  VehicleController* flagged = Bus("Flagged");
  flagged->playerVehicle = true;
  EXPECT_EQ(VehicleController::ActivePlayer(), flagged);
  flagged->gameObject()->SetActive(false);
  EXPECT_EQ(VehicleController::ActivePlayer(), tagged);
  flagged->gameObject()->SetActive(true);
  EXPECT_EQ(VehicleController::ActivePlayer(), flagged);
  Destroy(flagged->gameObject());
  // A frame passes before the lookup, giving the destruction time to be carried out.
  Frames(1);
  EXPECT_EQ(VehicleController::ActivePlayer(), tagged);
  (void)traffic;
}

TEST_F(VehicleTest, AControllerWithoutABodySaysSo) {
  GameObject::Create("Cart")->AddComponent<VehicleController>()->throttleInput = 1.0f;
  Seconds(1);
  EXPECT_TRUE(Logged("VehicleController on Cart: no Rigidbody"));
}

TEST(VehicleLights, IndicatorStatesBlinkTheirSides) {
  // Pins the numeric values, so reordering the enumerators fails here.
  EXPECT_EQ(static_cast<int>(IndicatorsOn::Off), 0);
  EXPECT_EQ(static_cast<int>(IndicatorsOn::Right), 1);
  EXPECT_EQ(static_cast<int>(IndicatorsOn::Left), 2);
  EXPECT_EQ(static_cast<int>(IndicatorsOn::All), 3);

  struct Case {
    IndicatorsOn state;
    bool left, right;
  };
  for (Case c : {Case{IndicatorsOn::Off, false, false}, Case{IndicatorsOn::Right, false, true},
                 Case{IndicatorsOn::Left, true, false}, Case{IndicatorsOn::All, true, true}}) {
    // Fresh lights for each case, so the blink starts from the same phase. The samples fall at 0.1
    // s (lit), 0.6 s (dark) and 1.1 s (lit again).
    VehicleLights lights;
    lights.indicatorsOn = c.state;
    lights.Advance(0.1f, false, false);
    EXPECT_EQ(lights.IndicatorLit(IndicatorSide::Left), c.left) << static_cast<int>(c.state);
    EXPECT_EQ(lights.IndicatorLit(IndicatorSide::Right), c.right) << static_cast<int>(c.state);
    lights.Advance(0.5f, false, false);  // into the dark half of the blink
    EXPECT_FALSE(lights.IndicatorLit(IndicatorSide::Left));
    EXPECT_FALSE(lights.IndicatorLit(IndicatorSide::Right));
    lights.Advance(0.5f, false, false);
    EXPECT_EQ(lights.IndicatorLit(IndicatorSide::Left), c.left);
  }
}

TEST_F(VehicleTest, LampsFollowTheDrive) {
  VehicleController* bus = Bus();
  bus->brakeInput = 1.0f;
  Frames(1);
  EXPECT_TRUE(bus->lights.brakeLightsOn());
  EXPECT_FALSE(bus->lights.reverseLightsOn());
  bus->brakeInput = 0.0f;
  bus->ShiftTo(Gearbox::kReverse);
  // Waits out the gear change, since the reverse lamps are checked once reverse is engaged.
  Seconds(0.5f);
  EXPECT_FALSE(bus->lights.brakeLightsOn());
  EXPECT_TRUE(bus->lights.reverseLightsOn());
}

// Replay has to reproduce the drive from its recorded start and inputs, whatever the bus did in
// between and whatever the live inputs say meanwhile.
TEST_F(VehicleTest, RecordedDriveReplaysToTheSamePose) {
  VehicleController* bus = Bus("Bus", {0, 0, 0}, 30.0f);
  auto* recorder = bus->gameObject()->AddComponent<VehicleRecorder>();
  bus->throttleInput = 0.5f;
  Seconds(1);  // start recording on the move, mid-frame phase and all

  recorder->Record();
  ASSERT_EQ(recorder->mode(), VehicleRecorder::Mode::Record);
  bus->throttleInput = 1.0f;
  Seconds(2);
  bus->steerInput = -0.7f;
  bus->ShiftTo(Gearbox::kFirst + 2);
  Frames(37);  // not a whole number of steps
  bus->brakeInput = 0.6f;
  bus->handbrakeInput = 0.3f;
  Seconds(1.5f);
  // Record() is a toggle: called while recording, it ends the recording. The end pose is read
  // straight after, before another step can move the bus.
  recorder->Record();  // stop
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Neutral);
  const Vector3 endPosition = bus->transform()->position();
  const float endYaw = bus->transform()->eulerAngles().y;
  const size_t steps = recorder->recordedFrames();
  // The two timed waits account for 100 and 75 steps, and the 37 frames between them must supply
  // the rest.
  ASSERT_GT(steps, 200u);

  // Drive somewhere else entirely, then replay with the driver doing something else.
  bus->brakeInput = bus->handbrakeInput = 0.0f;
  bus->steerInput = 1.0f;
  Seconds(3);
  recorder->Play();
  ASSERT_EQ(recorder->mode(), VehicleRecorder::Mode::Play);
  // Set after Play(), so these live inputs compete with the recorded ones and would spoil the end
  // pose if they reached the drive.
  bus->throttleInput = 0.0f;
  bus->steerInput = 0.3f;
  // Caps the wait at 2000 frames, so a replay that never finishes fails the checks below instead
  // of hanging the test.
  int guard = 0;
  while (recorder->mode() == VehicleRecorder::Mode::Play && guard++ < 2000) Frames(1);
  EXPECT_EQ(recorder->playhead(), steps);
  EXPECT_LT(Vector3::Distance(bus->transform()->position(), endPosition), 1e-3f)
      << "ended at " << bus->transform()->position().x << "," << bus->transform()->position().z << " instead of "
      << endPosition.x << "," << endPosition.z;
  // Compares by the shortest angle, so yaws on either side of the 0/360 wrap still count as close.
  EXPECT_NEAR(Mathf::DeltaAngle(bus->transform()->eulerAngles().y, endYaw), 0.0f, 0.01f);
}

TEST_F(VehicleTest, RecorderRequestsActOnThePlayerVehicle) {
  // There is no player vehicle yet, and the request must answer with a log line.
  VehicleRecorder::StartStopRecord();
  EXPECT_TRUE(Logged("the player vehicle has no recorder"));
  VehicleController* bus = Bus();
  bus->playerVehicle = true;
  auto* recorder = bus->gameObject()->AddComponent<VehicleRecorder>();

  VehicleRecorder::StartStopReplay();
  EXPECT_TRUE(Logged("nothing recorded to replay"));
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Neutral);

  VehicleRecorder::StartStopRecord();
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Record);
  bus->throttleInput = 1.0f;
  Seconds(1);
  VehicleRecorder::StartStopReplay();  // ends the recording and plays it
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Play);
  VehicleRecorder::StopRecordAndReplay();
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Neutral);
  // One second of recording is 50 steps, and stopping the replay leaves them in place.
  EXPECT_EQ(recorder->recordedFrames(), 50u);
}

TEST_F(VehicleTest, AFullRecordingStopsWithALogLine) {
  VehicleController* bus = Bus();
  auto* recorder = bus->gameObject()->AddComponent<VehicleRecorder>();
  recorder->maxFrames = 10;
  recorder->Record();
  // Runs two steps past the limit of 10, which must neither be stored nor keep the recorder in
  // record mode.
  Steps(12);
  EXPECT_EQ(recorder->mode(), VehicleRecorder::Mode::Neutral);
  EXPECT_EQ(recorder->recordedFrames(), 10u);
  EXPECT_TRUE(Logged("recording full after 10 steps"));
}

}  // namespace
}  // namespace busway
