#include <gtest/gtest.h>

#include "engine/vehicle/control_button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace busway {
namespace {
using testing::PointerJournal;
using testing::UiTest;

// Driving pads on a touch screen: each finger presses on its own.
class TouchTest : public UiTest {
 protected:
  ControlButton* Pad(const std::string& name, Vector2 pos) {
    GameObject* o = Box(name, nullptr, pos, {200, 200})->gameObject();
    o->AddComponent<PointerJournal>()->out = &journal;
    return o->AddComponent<ControlButton>();
  }
  void Finger(int id, TouchPhase phase, Vector2 at) {
    World::Get().input().FeedTouch(id, phase, at);
    Frames(1);
  }
  std::vector<std::string> journal;
};

TEST_F(TouchTest, TwoFingersHoldTwoPadsAndLetGoOneAtATime) {
  ControlButton* gas = Pad("Gas", {600, -300});
  ControlButton* right = Pad("Right", {-600, -300});
  Finger(1, TouchPhase::Down, At({600, -300}));
  Finger(2, TouchPhase::Down, At({-600, -300}));
  EXPECT_TRUE(gas->pressed());
  EXPECT_TRUE(right->pressed());
  Finger(2, TouchPhase::Up, At({-600, -300}));
  EXPECT_TRUE(gas->pressed()) << "letting go of the steering pad leaves the gas held";
  EXPECT_FALSE(right->pressed());
  Finger(2, TouchPhase::Down, At({-600, -300}));  // and pressing it again
  EXPECT_TRUE(right->pressed());
  Finger(1, TouchPhase::Cancel, {});
  EXPECT_FALSE(gas->pressed()) << "a touch the system took away lets go";
  EXPECT_TRUE(right->pressed());
  EXPECT_EQ(journal, (std::vector<std::string>{"Gas:down", "Right:down", "Right:up", "Right:click", "Right:down",
                                               "Gas:up"}));
}

TEST_F(TouchTest, TwoFingersOnOnePadHoldItUntilBothLift) {
  ControlButton* gas = Pad("Gas", {0, 0});
  Finger(1, TouchPhase::Down, At({-50, 0}));
  Finger(2, TouchPhase::Down, At({50, 0}));
  Finger(1, TouchPhase::Up, At({-50, 0}));
  EXPECT_TRUE(gas->pressed());
  Finger(2, TouchPhase::Up, At({50, 0}));
  EXPECT_FALSE(gas->pressed());
}

// A pad slides down a little under a held finger, so only a finger that
// goes well off it lets go; coming back does not press it again.
TEST_F(TouchTest, AFingerSlidingOffAPadLetsGoWithoutAClick) {
  ControlButton* gas = Pad("Gas", {0, 0});
  Finger(1, TouchPhase::Down, At({0, 0}));
  Finger(1, TouchPhase::Move, At({0, 130}));  // 30 past its edge: still on it
  EXPECT_TRUE(gas->pressed());
  Finger(1, TouchPhase::Move, At({0, 160}));
  EXPECT_FALSE(gas->pressed());
  Finger(1, TouchPhase::Move, At({0, 0}));
  EXPECT_FALSE(gas->pressed());
  Finger(1, TouchPhase::Up, At({0, 0}));
  EXPECT_EQ(journal, (std::vector<std::string>{"Gas:down", "Gas:drag", "Gas:up"}));
}

// Buttons keep their one-pointer rules for every finger: a tap clicks, a
// cancelled touch does not, and a press that is dragged off still gets its
// drags rather than letting go.
TEST_F(TouchTest, ButtonsClickForATapOfAnyFingerButNotForACancel) {
  MakeButton("Play", nullptr, {0, 0});
  Finger(5, TouchPhase::Down, At({0, 0}));
  Finger(5, TouchPhase::Up, At({0, 0}));
  EXPECT_EQ(clicks["Play"], 1);
  Finger(6, TouchPhase::Down, At({0, 0}));
  Finger(6, TouchPhase::Cancel, {});
  EXPECT_EQ(clicks["Play"], 1);
  Finger(7, TouchPhase::Down, At({0, 0}));
  Finger(7, TouchPhase::Move, At({500, 0}));
  Finger(7, TouchPhase::Move, At({0, 0}));
  Finger(7, TouchPhase::Up, At({0, 0}));
  EXPECT_EQ(clicks["Play"], 2);
}

TEST_F(TouchTest, TheScriptsFingersHoldControlsTogether) {
  ControlButton* gas = Pad("Gas", {600, -300});
  ControlButton* left = Pad("Left", {-600, -300});
  EXPECT_EQ(UiDriver::TouchDown(1, "Gas", Runner()), "");
  EXPECT_EQ(UiDriver::TouchDown(2, "Left", Runner()), "");
  EXPECT_TRUE(gas->pressed() && left->pressed());
  EXPECT_EQ(UiDriver::TouchDown(1, "Left", Runner()), "finger 1 is already down");
  EXPECT_EQ(UiDriver::TouchDown(3, "Brake", Runner()), "no object is named \"Brake\"");
  EXPECT_EQ(UiDriver::TouchUp(2, Runner()), "");
  EXPECT_TRUE(gas->pressed());
  EXPECT_FALSE(left->pressed());
  EXPECT_EQ(UiDriver::TouchUp(2, Runner()), "finger 2 is not down");
  EXPECT_EQ(UiDriver::TouchDown(0, "Left", Runner()), "fingers are numbered from 1");
}

}  // namespace
}  // namespace busway
