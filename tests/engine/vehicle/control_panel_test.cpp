/*
 * Drives a vehicle through its control panel with no real input devices. A test sets the held
 * controls on a link object, the panel reads the link on each frame, smooths keys and buttons, and
 * writes the results into the vehicle's input fields, which the tests then read. Frames must run
 * between changing a control and checking it. The later tests feed the panel from on-screen
 * buttons and the steering wheel instead.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/ui/ui_driver.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace busway {
namespace {
using testing::VehicleTest;

// The game's side, as a test sets it: what is held, reverse, the vehicle.
class TestLink : public DriverLink {
 public:
  // Plain public state: a change made here reaches the panel when it next asks, so a test never
  // calls the panel directly.
  HeldControls held;
  bool reversing = false;
  Ref<VehicleController> vehicle;
  HeldControls Held() const override { return held; }
  bool Reversing() const override { return reversing; }
  VehicleController* DrivenVehicle() const override { return vehicle.get(); }
};

class ControlPanelTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    bus = Bus();
    link = GameObject::Create("Game")->AddComponent<TestLink>();
    link->vehicle = bus;
    panel = NewPanel();
  }
  VehicleControlPanel* NewPanel() {
    auto* p = GameObject::Create("Controls")->AddComponent<VehicleControlPanel>();
    // The link has to be in place before the frame below, in which the panel starts.
    p->link = link;
    Frames(1);  // the panel starts
    return p;
  }
  // Takes a pointer to the member, so one helper can press or release any control. It runs a
  // single frame, which shows a control partway through its rise or fall.
  void Key(bool HeldControls::*control, bool down) {
    link->held.*control = down;
    Frames(1);
  }
  // Holds a control long enough for it to reach full.
  void HoldKey(bool HeldControls::*control, float seconds = 0.5f) {
    // The control is still held on return; a test that needs it released has to clear it.
    link->held.*control = true;
    RunFor(seconds);
  }

  VehicleController* bus = nullptr;
  TestLink* link = nullptr;
  VehicleControlPanel* panel = nullptr;
};

TEST_F(ControlPanelTest, ThrottleFeedDividesFullGasByTheReverseFactors) {
  struct Step {
    bool reversing;
    float expected;
    const char* what;
  };
  // Order matters, since the first reverse leaves a lasting mark. Full gas gives 1 / 1.2 = 0.833
  // before it, 1 / 2.7 = 0.370 in reverse, and 1 / 1.4 = 0.714 going forward afterwards.
  const Step steps[] = {
      {false, 1.0f / 1.2f, "forward before any reverse"},
      {true, 1.0f / 2.7f, "in reverse"},
      {false, 1.0f / 1.4f, "forward after reversing once"},
      {true, 1.0f / 2.7f, "in reverse again"},
      {false, 1.0f / 1.4f, "the mark stays for the life of the panel"},
  };
  HoldKey(&HeldControls::gas);
  // Gas must be at its full 1 first, or the divided values below would be off by the unfinished
  // rise.
  ASSERT_FLOAT_EQ(panel->gasInput(), 1.0f);
  for (const Step& s : steps) {
    link->reversing = s.reversing;
    Frames(1);
    EXPECT_FLOAT_EQ(bus->throttleInput, s.expected) << s.what;
  }
  ASSERT_TRUE(panel->reversedOnce());

  // A new panel (the scene loaded again) starts unmarked.
  Destroy(panel->gameObject());
  // Reverse is cleared before the new panel's first frame, or that panel would be marked at once.
  // Gas is still held on the link, so the new panel climbs to full by itself.
  link->reversing = false;
  panel = NewPanel();
  EXPECT_FALSE(panel->reversedOnce());
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->throttleInput, 1.0f / 1.2f);
}

TEST_F(ControlPanelTest, BrakeSteerHandbrakeAndBoostPassUnscaled) {
  link->held.brake = link->held.right = link->held.handbrake = link->held.boost = true;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->steerInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->handbrakeInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->boostInput, 1.0f);
  EXPECT_FLOAT_EQ(bus->throttleInput, 0.0f);

  // Right is still held from above, so the two sides sum to 1 - 1 = 0. Letting go of right then
  // leaves -1.
  link->held.left = true;  // both sides: they cancel
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f);
  link->held.right = false;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, -1.0f);
}

// Analogue pad inputs go straight through (past the stick's dead zone).
TEST_F(ControlPanelTest, APadDrivesThroughItsSticksAndTriggers) {
  struct Case {
    float leftX, rightTrigger, leftTrigger;
    float steer, throttle, brake;
    const char* what;
  };
  // The stick is rescaled past its dead zone so that it still reaches full. The numbers fit a zone
  // of 0.15: (0.575 - 0.15) / 0.85 = 0.5. Gas from the trigger is divided by the forward factor
  // like a key, 0.6 / 1.2 = 0.5.
  const Case cases[] = {
      {0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "a stick resting off centre steers nothing"},
      {-1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, "full left"},
      {0.575f, 0.6f, 0.0f, 0.5f, 0.6f / 1.2f, 0.0f, "half right past the dead zone, some gas"},
      {0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.8f, "brake on the left trigger"},
  };
  for (const Case& c : cases) {
    link->held.stick = c.leftX;
    link->held.gasTrigger = c.rightTrigger;
    link->held.brakeTrigger = c.leftTrigger;
    // One frame is enough, as analogue values skip the smoothing that keys get.
    Frames(1);
    EXPECT_NEAR(bus->steerInput, c.steer, 1e-4f) << c.what;
    EXPECT_NEAR(bus->throttleInput, c.throttle, 1e-4f) << c.what;
    EXPECT_NEAR(bus->brakeInput, c.brake, 1e-4f) << c.what;
  }
  link->held.brakeTrigger = 0.0f;
  link->held.right = true;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 1.0f);
  // The right control stays held here, so the steering falls to zero because of the switch alone.
  panel->useKeyboard = false;
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f) << "a panel told to ignore keys ignores the pad too";
}

TEST_F(ControlPanelTest, ControlsRiseAndFallSmoothly) {
  Key(&HeldControls::gas, true);
  float first = bus->throttleInput;
  EXPECT_GT(first, 0.0f);
  // One frame in, the gas has started to rise but is well short of its full 0.833; the release
  // below is checked the same way from the top.
  EXPECT_LT(first, 0.5f);
  RunFor(0.5);
  Key(&HeldControls::gas, false);
  EXPECT_GT(bus->throttleInput, 0.5f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(bus->throttleInput, 0.0f);
}

TEST_F(ControlPanelTest, HeldControlsDriveTheLinksVehicleOnly) {
  VehicleController* other = Bus("Other", {20, 0, 0});
  other->playerVehicle = true;  // the last player vehicle: the panel still drives the link's
  HoldKey(&HeldControls::gas, 3.0f);
  EXPECT_GT(bus->transform()->position().z, 5.0f);
  EXPECT_EQ(other->throttleInput, 0.0f);
  link->held.gas = false;
  HoldKey(&HeldControls::brake, 5.0f);
  EXPECT_EQ(bus->speed(), 0.0f);

  link->vehicle = nullptr;
  // A marker value the panel would not leave in place if it wrote here: held gas would have raised
  // it to 0.833.
  bus->throttleInput = 0.25f;
  HoldKey(&HeldControls::gas);
  EXPECT_FLOAT_EQ(bus->throttleInput, 0.25f) << "no vehicle from the game: nothing is driven";
}

TEST_F(ControlPanelTest, NothingIsFedWhenTheVehicleIsNotTheDriversToControl) {
  for (int c = 0; c < 2; ++c) {
    bus->canControl = c == 0 ? false : true;
    bus->externalController = c == 0 ? false : true;
    // The same kind of marker: finding 0.25 unchanged shows the panel wrote nothing.
    bus->throttleInput = 0.25f;
    HoldKey(&HeldControls::gas);
    EXPECT_FLOAT_EQ(bus->throttleInput, 0.25f) << (c == 0 ? "externally driven" : "cannot be controlled");
    // Lets the panel's own gas value fall back to zero, so the next pass starts from rest.
    Key(&HeldControls::gas, false);
    RunFor(0.5);
  }
}

TEST_F(ControlPanelTest, HeldOnScreenButtonsFeedLikeKeys) {
  Canvas* canvas = Canvas::Create("Canvas");
  RectTransform* gas = RectTransform::Create("Gas", canvas->gameObject());
  gas->set_anchoredPosition({700, -300});
  gas->gameObject()->AddComponent<Image>();
  panel->gasButton = gas->gameObject()->AddComponent<ControlButton>();
  // Hold presses, keeps the button down for a second of frames, and lets go before it returns. An
  // empty string means success, otherwise it says why not.
  std::string why = UiDriver::Hold("Gas", 1.0, [this](int n) { Frames(n); });
  ASSERT_EQ(why, "");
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
  // The panel reads the setting as frames run, so each change needs a frame before the layout is
  // checked.
  Frames(1);
  EXPECT_FALSE(arrows->activeSelf());
  EXPECT_TRUE(wheel->activeSelf());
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
  e.position = {0, -100};  // a quarter turn clockwise
  wheel->OnDrag(e);
  EXPECT_FLOAT_EQ(wheel->angle(), 90.0f);
  Frames(1);
  // The steering is the wheel's angle over its full lock of 270 degrees, so a quarter turn gives a
  // third.
  EXPECT_NEAR(bus->steerInput, 90.0f / 270.0f, 1e-5f);
  // The drags go round in quarter turns, since a half turn in one step could be read either way.
  // Three more add up to 360, which is held at 270.
  e.position = {-100, 0};
  wheel->OnDrag(e);
  e.position = {0, 100};
  wheel->OnDrag(e);
  e.position = {100, 0};
  wheel->OnDrag(e);
  EXPECT_FLOAT_EQ(wheel->angle(), 270.0f) << "clamped at full lock";
  wheel->OnPointerUp(e);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(wheel->angle(), 0.0f);
  EXPECT_FLOAT_EQ(bus->steerInput, 0.0f);
}

}  // namespace
}  // namespace busway
