/*
 * Tests VehicleControlPanel, which turns keys, pad, on-screen buttons and a steering wheel into
 * the inputs of the player's bus. A test feeds raw input or works a control directly, runs frames
 * so that the panel updates, then reads throttle, brake, steer, handbrake and boost from the bus.
 * Held controls ramp up and down over time, so many checks let half a second pass first, while pad
 * sticks and triggers take effect within one frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/ui/ui_driver.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace busway {
namespace {
using testing::VehicleTest;

// GameReversing takes no arguments, so its answer has to live at namespace scope where a test can
// flip it. SetUp clears it so that no test inherits the value.
bool gReversing = false;
bool GameReversing() { return gReversing; }

class ControlPanelTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    gReversing = false;
    bus = Bus();
    // Set before the panel starts. Nothing in this set-up hands the bus to the panel directly.
    bus->playerVehicle = true;
    panel = GameObject::Create("Controls")->AddComponent<VehicleControlPanel>();
    Frames(1);  // the panel starts
  }
  // Runs a single frame, so a held control has just begun to rise or fall when this returns.
  void Key(KeyCode key, bool down) {
    Input::state().FeedKey(key, down);
    Frames(1);
  }
  // Holds a key long enough for its control to reach full.
  void HoldKey(KeyCode key, float seconds = 0.5f) {
    // The key is still down on return; a test that needs it up has to feed the release itself.
    Input::state().FeedKey(key, true);
    RunFor(seconds);
  }

  VehicleController* bus = nullptr;
  VehicleControlPanel* panel = nullptr;
};

TEST_F(ControlPanelTest, ThrottleFeedDividesFullGasByTheReverseFactors) {
  VehicleControlPanel::SetReverseSource(&GameReversing);
  struct Step {
    bool reversing;
    float expected;
    const char* what;
  };
  // The order matters: the first reverse leaves a lasting mark, which changes the forward divisor
  // from 1.2 to 1.4. Full gas therefore feeds about 0.833, then 0.370, then 0.714.
  const Step steps[] = {
      {false, 1.0f / 1.2f, "forward before any reverse"},
      {true, 1.0f / 2.7f, "in reverse"},
      {false, 1.0f / 1.4f, "forward after reversing once"},
      {true, 1.0f / 2.7f, "in reverse again"},
      {false, 1.0f / 1.4f, "the mark stays for the life of the panel"},
  };
  HoldKey(KeyCode::Up);
  ASSERT_FLOAT_EQ(panel->gasInput(), 1.0f);
  for (const Step& s : steps) {
    gReversing = s.reversing;
    Frames(1);
    EXPECT_FLOAT_EQ(bus->throttleInput, s.expected) << s.what;
  }
  ASSERT_TRUE(panel->reversedOnce());

  // A new panel (the scene loaded again) starts unmarked.
  Destroy(panel->gameObject());
  // The last step left gReversing false, so the new panel has no reason to be marked as it starts.
  panel = GameObject::Create("Controls")->AddComponent<VehicleControlPanel>();
  Frames(1);
  EXPECT_FALSE(panel->reversedOnce());
  // Up has been held since the start of the test, so the new panel's gas climbs to full without
  // another key press.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->throttleInput, 1.0f / 1.2f);
}

TEST_F(ControlPanelTest, BrakeSteerHandbrakeAndBoostPassUnscaled) {
  Input::state().FeedKey(KeyCode::Down, true);
  Input::state().FeedKey(KeyCode::Right, true);
  Input::state().FeedKey(KeyCode::Space, true);
  Input::state().FeedKey(KeyCode::LeftShift, true);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->steerInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->handbrakeInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->boostInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->throttleInput, 0.0f);

  Input::state().FeedKey(KeyCode::Left, true);  // both sides: they cancel
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f);
  // Left is still down, so letting go of Right swings the steering fully to the left.
  Input::state().FeedKey(KeyCode::Right, false);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, -1.0f);
}

// Analogue pad inputs go straight through (past the stick's dead zone); the
// d-pad and the face buttons are held controls like keys.
TEST_F(ControlPanelTest, APadDrivesThroughItsSticksTriggersAndButtons) {
  struct Case {
    float leftX, rightTrigger, leftTrigger;
    float steer, throttle, brake;
    const char* what;
  };
  const Case cases[] = {
      {0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "a stick resting off centre steers nothing"},
      {-1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, "full left"},
      {0.575f, 0.6f, 0.0f, 0.5f, 0.6f / 1.2f, 0.0f, "half right past the dead zone, some gas"},
      {0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.8f, "brake on the left trigger"},
  };
  // The dead zone is cut off and the rest stretched back to the full range: a stick at 0.575 with
  // a zone of 0.15 gives (0.575 - 0.15) / 0.85 = 0.5. The trigger's 0.6 is still divided by the
  // forward factor: 0.6 / 1.2 = 0.5.
  for (const Case& c : cases) {
    Input::state().FeedPadAxis(PadAxis::LeftX, c.leftX);
    Input::state().FeedPadAxis(PadAxis::TriggerRight, c.rightTrigger);
    Input::state().FeedPadAxis(PadAxis::TriggerLeft, c.leftTrigger);
    Frames(1);
    EXPECT_NEAR(bus->steerInput, c.steer, 1e-4f) << c.what;
    EXPECT_NEAR(bus->throttleInput, c.throttle, 1e-4f) << c.what;
    EXPECT_NEAR(bus->brakeInput, c.brake, 1e-4f) << c.what;
  }
  // The last case left this trigger at 0.8, which would keep the brake on.
  Input::state().FeedPadAxis(PadAxis::TriggerLeft, 0.0f);
  Input::state().FeedPadButton(PadButton::DpadRight, true);
  Input::state().FeedPadButton(PadButton::A, true);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->handbrakeInput, 1.0f);
  // The d-pad is still held here, so the steering can fall to 0 only because the panel stops
  // listening.
  panel->useKeyboard = false;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f) << "a panel told to ignore keys ignores the pad too";
}

TEST_F(ControlPanelTest, ControlsRiseAndFallSmoothly) {
  Key(KeyCode::Up, true);
  // One frame after the press the gas must have started to rise without jumping to its full 1 /
  // 1.2.
  float first = bus->throttleInput;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  RunFor(0.5);
  Key(KeyCode::Up, false);
  // One frame after the release most of the gas remains; it takes the following half second to
  // reach 0.
  EXPECT_GT(bus->throttleInput, 0.5f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->throttleInput, 0.0f);
}

TEST_F(ControlPanelTest, TheKeyboardDrivesTheBus) {
  HoldKey(KeyCode::Up, 3.0f);
  EXPECT_GT(bus->transform()->position().z, 5.0f);
  Input::state().FeedKey(KeyCode::Up, false);
  HoldKey(KeyCode::Down, 5.0f);
  // Compared exactly: holding the brake brings the bus to a full stop and does not drive it
  // backwards.
  EXPECT_EQ(bus->speed(), 0.0f);
}

TEST_F(ControlPanelTest, NothingIsFedWhenTheVehicleIsNotTheDriversToControl) {
  for (int c = 0; c < 2; ++c) {
    bus->canControl = c == 0 ? false : true;
    bus->externalController = c == 0 ? false : true;
    // A value that the panel would not produce here by itself: a released key feeds 0 and full gas
    // 1 / 1.2, so a write by the panel would show.
    bus->throttleInput = 0.25f;
    HoldKey(KeyCode::Up);
    EXPECT_FLOAT_EQ(bus->throttleInput, 0.25f) << (c == 0 ? "externally driven" : "cannot be controlled");
    Key(KeyCode::Up, false);
    // Lets the gas fall back to rest before the next pass.
    RunFor(0.5);
  }
}

TEST_F(ControlPanelTest, HeldOnScreenButtonsFeedLikeKeys) {
  Canvas* canvas = Canvas::Create("Canvas");
  RectTransform* gas = RectTransform::Create("Gas", canvas->gameObject());
  gas->set_anchoredPosition({700, -300});
  // The button needs a graphic at its centre, or the driver would find nothing there that takes
  // the pointer.
  gas->gameObject()->AddComponent<Image>();
  panel->gasButton = gas->gameObject()->AddComponent<ControlButton>();
  std::string why = UiDriver::Hold("Gas", 1.0, [this](int n) { Frames(n); });
  ASSERT_EQ(why, "");
  // Hold includes the release, so the button is already up and the gas has begun to fall when it
  // returns.
  EXPECT_FALSE(panel->gasButton->pressed());
  EXPECT_GT(bus->speed(), 1.0f);
  EXPECT_LT(bus->throttleInput, 1.0f / 1.2f) << "released: falling again";
}

TEST_F(ControlPanelTest, ShowsArrowsOrWheelByTheSetting) {
  GameObject* arrows = GameObject::Create("Arrows");
  GameObject* wheel = GameObject::Create("Steering");
  panel->arrowControls = arrows;
  panel->wheelControls = wheel;
  VehicleSettings::set_mobileController(VehicleSettings::kSteeringWheel);
  Frames(1);
  EXPECT_FALSE(arrows->activeSelf());
  EXPECT_TRUE(wheel->activeSelf());
  // Tried while the wheel is showing, so that falling back to the arrows would be noticed.
  VehicleSettings::set_mobileController(2);  // no layout of its own: left as it is
  Frames(1);
  EXPECT_FALSE(arrows->activeSelf());
  EXPECT_TRUE(wheel->activeSelf());
  VehicleSettings::set_mobileController(VehicleSettings::kArrows);
  Frames(1);
  EXPECT_TRUE(arrows->activeSelf());
  EXPECT_FALSE(wheel->activeSelf());
}

TEST_F(ControlPanelTest, DraggingTheWheelClockwiseSteersRightAndItSpinsBack) {
  auto* wheel = GameObject::Create("Wheel")->AddComponent<SteeringWheel>();
  panel->steeringWheel = wheel;
  PointerEventData e;
  e.position = {100, 0};  // no layout: the centre is the screen origin
  wheel->OnPointerDown(e);
  // Moving from the right of the centre to below it is a clockwise quarter turn, counted as
  // positive: 90 degrees out of a full lock of 270 steers by a third.
  e.position = {0, -100};  // a quarter turn clockwise
  wheel->OnDrag(e);
  EXPECT_FLOAT_EQ(wheel->angle(), 90.0f);
  Frames(1);
  EXPECT_NEAR(bus->steerInput, 90.0f / 270.0f, 1e-5f);
  // Three more quarter turns would make 360 degrees. Going by quarters keeps each move under half
  // a turn, so its direction is never in doubt.
  e.position = {-100, 0};
  wheel->OnDrag(e);
  e.position = {0, 100};
  wheel->OnDrag(e);
  e.position = {100, 0};
  wheel->OnDrag(e);
  EXPECT_FLOAT_EQ(wheel->angle(), 270.0f) << "clamped at full lock";
  wheel->OnPointerUp(e);
  // Once released, the wheel turns back by itself and the steering follows it to the centre.
  RunFor(1.0);
  EXPECT_FLOAT_EQ(wheel->angle(), 0.0f);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f);
}

}  // namespace
}  // namespace busway
