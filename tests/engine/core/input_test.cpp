/*
 * Feeds raw events into an input state and reads what the game would see after each BeginFrame.
 * Events fed between two frames are queued, and BeginFrame turns them into held states and
 * one-frame edges, so a Feed call shows nothing until the next BeginFrame. The tests cover keys,
 * pad buttons and axes, the mouse and separate fingers, the choice of the primary pointer, and
 * which device was used last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

TEST(InputTest, ButtonEdgesLastOneFrameEvenForAQuickTap) {
  InputState in;
  in.FeedPointerButton(true);
  in.FeedPointerButton(false);  // pressed and released between two frames
  in.BeginFrame();
  EXPECT_TRUE(in.buttonDown());
  EXPECT_TRUE(in.button());
  EXPECT_FALSE(in.buttonUp());
  // The release was held back for this frame. Had both events been applied in the first one, the
  // tap would have left either no press or no held button to see.
  in.BeginFrame();
  EXPECT_FALSE(in.buttonDown());
  EXPECT_TRUE(in.buttonUp());
  EXPECT_FALSE(in.button());
  in.BeginFrame();
  EXPECT_FALSE(in.buttonUp());
}

TEST(InputTest, KeysAndPointerDelta) {
  InputState in;
  in.FeedPointerPosition({100, 50});
  in.FeedKey(KeyCode::Up, true);
  in.BeginFrame();
  EXPECT_TRUE(in.keyDown(KeyCode::Up));
  // The delta is measured from the frame before: 130 - 100 = 30.
  in.FeedPointerPosition({130, 50});
  in.BeginFrame();
  EXPECT_TRUE(in.key(KeyCode::Up));
  EXPECT_FALSE(in.keyDown(KeyCode::Up));
  EXPECT_FLOAT_EQ(in.pointerDelta().x, 30.0f);
  in.FeedKey(KeyCode::Up, false);
  in.BeginFrame();
  EXPECT_TRUE(in.keyUp(KeyCode::Up));
  // Frames without input still move the release into the past, once.
  in.BeginFrame();
  EXPECT_FALSE(in.keyUp(KeyCode::Up));
  in.BeginFrame();
  in.FeedKey(KeyCode::Up, true);
  in.BeginFrame();
  EXPECT_TRUE(in.keyDown(KeyCode::Up)) << "a press after quiet frames";
}

TEST(InputTest, KeyNames) {
  EXPECT_EQ(ParseKeyCode("up"), KeyCode::Up);
  EXPECT_EQ(ParseKeyCode("Space"), KeyCode::Space);
  EXPECT_EQ(ParseKeyCode("ESCAPE"), KeyCode::Escape);
  // Digits map to the Alpha keys, case does not matter, and an unknown name gives no value instead
  // of a default key.
  EXPECT_EQ(ParseKeyCode("7"), KeyCode::Alpha7);
  EXPECT_EQ(ParseKeyCode("Banana"), std::nullopt);
}

TEST(InputTest, PadButtonAndAxisNamesAreSdlsInAnyCase) {
  struct Case { const char* name; std::optional<PadButton> button; std::optional<PadAxis> axis; };
  const Case cases[] = {
      {"start", PadButton::Start, std::nullopt},
      {"A", PadButton::A, std::nullopt},
      {"DpUp", PadButton::DpadUp, std::nullopt},
      {"dpright", PadButton::DpadRight, std::nullopt},
      {"leftx", std::nullopt, PadAxis::LeftX},
      {"TRIGGERRIGHT", std::nullopt, PadAxis::TriggerRight},
      {"lefttrigger", std::nullopt, PadAxis::TriggerLeft},
      {"up", std::nullopt, std::nullopt},
  };
  // Each name goes through both parsers, so a button's name must not pass as an axis or the other
  // way round. Triggers are known with the side first or last, and "up" is a key but no pad
  // button.
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePadButton(c.name), c.button) << c.name;
    EXPECT_EQ(ParsePadAxis(c.name), c.axis) << c.name;
  }
  EXPECT_EQ(PadButtonName(PadButton::LeftShoulder), "leftshoulder");
  // A name written out must parse back to the same button, or saved bindings would not survive a
  // round trip.
  EXPECT_EQ(ParsePadButton(PadButtonName(PadButton::Back)), PadButton::Back);
}

TEST(InputTest, PadButtonsHaveEdgesAndAxesAreClampedToTheirRange) {
  InputState in;
  in.FeedPadButton(PadButton::Start, true);
  // Out-of-range values are cut to the nearest end, so -3 reads as -1; a NaN reads as 0, the rest
  // position.
  in.FeedPadAxis(PadAxis::LeftX, -3.0f);
  in.FeedPadAxis(PadAxis::TriggerRight, -0.5f);  // a trigger never reads below rest
  in.FeedPadAxis(PadAxis::RightY, std::nanf(""));
  in.BeginFrame();
  EXPECT_TRUE(in.padButtonDown(PadButton::Start));
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX), -1.0f);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::TriggerRight), 0.0f);
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::RightY), 0.0f);
  in.BeginFrame();
  EXPECT_TRUE(in.padButton(PadButton::Start));
  EXPECT_FALSE(in.padButtonDown(PadButton::Start));
  in.FeedPadButton(PadButton::Start, false);
  in.BeginFrame();
  EXPECT_TRUE(in.padButtonUp(PadButton::Start));
  EXPECT_FLOAT_EQ(in.padAxis(PadAxis::LeftX), -1.0f) << "an axis holds its value until fed again";
}

// The touch controls hide for a keyboard or a pad and come back at a press;
// a resting stick that drifts a little must not count as taking up the pad.
TEST(InputTest, LastDeviceFollowsPressesNotDrift) {
  InputState in;
  EXPECT_EQ(in.lastDevice(), InputDevice::Pointer);
  in.FeedKey(KeyCode::Up, true);
  in.BeginFrame();
  EXPECT_EQ(in.lastDevice(), InputDevice::Keyboard);
  // A deflection of 0.1 is taken as drift, while 0.9 below counts as use. The limit lies somewhere
  // between and is not fixed by this test.
  in.FeedPadAxis(PadAxis::LeftX, 0.1f);
  in.FeedKey(KeyCode::Up, false);  // letting go of a key is no new use of anything
  in.BeginFrame();
  EXPECT_EQ(in.lastDevice(), InputDevice::Keyboard);
  in.FeedPadAxis(PadAxis::TriggerRight, 0.9f);
  in.BeginFrame();
  EXPECT_EQ(in.lastDevice(), InputDevice::Pad);
  in.FeedPointerPosition({10, 10});
  in.BeginFrame();
  EXPECT_EQ(in.lastDevice(), InputDevice::Pad) << "a pointer moving is not a touch";
  in.FeedPointerButton(true);
  in.BeginFrame();
  EXPECT_EQ(in.lastDevice(), InputDevice::Pointer);
}


// Null when no pointer has this id, which is how a finger not yet down or already gone reads. The
// result points into the state's own list, so look it up again after each BeginFrame.
const Pointer* PointerOf(const InputState& in, int id) {
  for (const Pointer& p : in.pointers()) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Each finger is a pointer with edges of its own; the first finger down is
// the primary pointer that one-pointer code reads, and a second one leaves it
// alone.
TEST(InputTest, FingersArePointersOfTheirOwnAndTheFirstIsPrimary) {
  InputState in;
  // Finger 1 goes down first and becomes the primary, so button() and pointer() follow it and not
  // finger 2.
  in.FeedTouch(1, TouchPhase::Down, {100, 100});
  in.FeedTouch(2, TouchPhase::Down, {900, 100});
  in.BeginFrame();
  ASSERT_EQ(in.pointers().size(), 3u);  // the mouse, then the fingers in order
  EXPECT_EQ(in.pointers()[1].id, 1);
  EXPECT_EQ(in.pointers()[2].id, 2);
  EXPECT_TRUE(PointerOf(in, 2)->down);
  EXPECT_TRUE(in.buttonDown());
  EXPECT_FLOAT_EQ(in.pointer().x, 100.0f);

  // Finger 2 moves from 900 to 950 in the same frame that finger 1 lifts: its delta is 50, and the
  // edge of the other finger leaves it alone.
  in.FeedTouch(2, TouchPhase::Move, {950, 120});
  in.FeedTouch(1, TouchPhase::Up, {100, 100});
  in.BeginFrame();
  EXPECT_TRUE(in.buttonUp());
  EXPECT_FLOAT_EQ(PointerOf(in, 2)->delta.x, 50.0f);
  EXPECT_FALSE(PointerOf(in, 1)->held);
  EXPECT_TRUE(PointerOf(in, 1)->up);

  // The primary is gone but finger 2 is still down. The one-pointer view reads as not pressed and
  // stays at 100, the last place of finger 1, so a drag cannot jump from one finger to the other.
  in.BeginFrame();
  EXPECT_EQ(PointerOf(in, 1), nullptr) << "a lifted finger is gone the frame after";
  EXPECT_TRUE(PointerOf(in, 2)->held);
  EXPECT_FALSE(in.button()) << "a finger that went down beside the primary never becomes it";
  EXPECT_FLOAT_EQ(in.pointer().x, 100.0f);

  in.FeedPointerPosition({400, 300});
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.pointer().x, 400.0f) << "between presses the moving mouse is primary again";
}

TEST(InputTest, AFingersTapSpansTwoFramesAndACancelClicksNothing) {
  InputState in;
  // Three events in one go take three frames: finger 3 down, finger 3 up, then finger 4 down. The
  // order they were fed in is kept, so the later press cannot overtake the release.
  in.FeedTouch(3, TouchPhase::Down, {10, 10});
  in.FeedTouch(3, TouchPhase::Up, {10, 10});
  in.FeedTouch(4, TouchPhase::Down, {20, 20});  // waits behind the release
  in.BeginFrame();
  EXPECT_TRUE(PointerOf(in, 3)->down);
  EXPECT_EQ(PointerOf(in, 4), nullptr);
  in.BeginFrame();
  EXPECT_TRUE(PointerOf(in, 3)->up);
  EXPECT_TRUE(in.buttonUp());
  EXPECT_EQ(PointerOf(in, 4), nullptr) << "no new press in the frame the primary went up";
  in.BeginFrame();
  EXPECT_TRUE(PointerOf(in, 4)->down);
  EXPECT_TRUE(in.buttonDown());

  // The position given with a cancel is ignored; the empty one here would otherwise move the
  // finger from 20 to 0.
  in.FeedTouch(4, TouchPhase::Cancel, {});
  // A move or an up for a finger that never went down must not create a pointer.
  in.FeedTouch(9, TouchPhase::Move, {5, 5});  // never down: nothing
  in.FeedTouch(9, TouchPhase::Up, {5, 5});
  in.BeginFrame();
  const Pointer* cancelled = PointerOf(in, 4);
  EXPECT_TRUE(cancelled->up && cancelled->cancelled && !cancelled->held);
  EXPECT_FLOAT_EQ(cancelled->position.x, 20.0f) << "a cancel keeps the finger's last place";
  EXPECT_EQ(PointerOf(in, 9), nullptr);
}

}  // namespace
}  // namespace busway
