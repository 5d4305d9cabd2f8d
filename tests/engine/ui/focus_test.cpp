// Keyboard focus over the controls a tap could reach: arrows by geometry,
// Tab in reading order, Return presses, Escape presses the marked back control.

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace busway {
namespace {
using testing::UiTest;

class FocusTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    navigator = canvas->gameObject()->AddComponent<FocusNavigator>();
    // A 3x2 grid, A B C over D E F, 300 units apart.
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
      // i % 3 picks the column and i < 3 the row: i = 4 gives x = -300 + 300 * 1 = 0 and y = -150,
      // so E is at the bottom centre.
      MakeButton(names[i], nullptr, {-300.0f + 300.0f * static_cast<float>(i % 3), i < 3 ? 150.0f : -150.0f});
    }
    Frames(1);
  }
  // Gives an empty string when nothing has the focus, so tests can compare and join names without
  // a null check.
  std::string Focused() const {
    GameObject* o = navigator->focused();
    return o ? o->name() : "";
  }
  void Pad(PadButton button) {
    World::Get().input().FeedPadButton(button, true);
    Frames(1);
    World::Get().input().FeedPadButton(button, false);
    Frames(1);
  }
  // Press and release get a frame each, so the next stroke starts with the key up.
  void Key(KeyCode key) {
    World::Get().input().FeedKey(key, true);
    Frames(1);
    World::Get().input().FeedKey(key, false);
    Frames(1);
  }
  FocusNavigator* navigator = nullptr;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestControlThatWayAndStopAtTheEdge) {
  EXPECT_EQ(Focused(), "") << "no focus shows until a key is used";
  // Down from A would reach D. Landing on A shows that this stroke is spent on showing the focus,
  // not on moving it.
  Key(KeyCode::Down);
  EXPECT_EQ(Focused(), "A") << "the first key shows the focus on the first control";
  struct Step {
    KeyCode key;
    const char* lands;
  } steps[] = {{KeyCode::Right, "B"}, {KeyCode::Right, "C"}, {KeyCode::Right, "C"},
               {KeyCode::Down, "F"},  {KeyCode::Left, "E"},  {KeyCode::Up, "B"}, {KeyCode::Up, "B"}};
  // The steps run on from one another. The third Right finds nothing beyond C and the second Up
  // nothing above B, so the focus stays put.
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.lands) << "after " << KeyName(s.key);
  }
}

TEST_F(FocusTest, TabWalksRowsInReadingOrderAndWraps) {
  std::string seen;
  for (int i = 0; i < 7; ++i) {
    Key(KeyCode::Tab);
    seen += Focused();
  }
  EXPECT_EQ(seen, "ABCDEFA") << "the first Tab shows the focus, the rest move it, F wraps to A";
  // Shift stays down while Key strokes Tab. The focus is on A by now, so one step back wraps to F.
  World::Get().input().FeedKey(KeyCode::LeftShift, true);
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "F") << "Shift+Tab goes back round";
}

TEST_F(FocusTest, ReturnPressesTheFocusedControlAndAPointerPressHidesTheFocus) {
  Key(KeyCode::Right);
  // The first Right showed the focus on A; this one moves it to B.
  Key(KeyCode::Right);
  Key(KeyCode::Return);
  EXPECT_EQ(clicks["B"], 1);
  Tap(At({600, 400}));  // on nothing
  EXPECT_EQ(Focused(), "");
  Key(KeyCode::Return);
  EXPECT_EQ(clicks["B"], 2) << "Return brings the focus back where it was and presses it";
}

TEST_F(FocusTest, OnlyReachableControlsTakeTheFocus) {
  GameObject::Find("A")->GetComponent<Button>()->set_interactable(false);
  GameObject::Find("B")->SetActive(false);
  // A dialog over the right-hand column: C and F are covered by it, its own button is not.
  Box("Dialog", nullptr, {300, 0}, {400, 700});
  // The dialog spans x 100 to 500, over C and F at 200 to 400, but stops where E ends at 100. Ok,
  // at y = 0, comes before D and E, at y = -150, in reading order.
  MakeButton("Ok", GameObject::Find("Dialog"), {0, 0}, {200, 80});
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    Key(KeyCode::Tab);
    seen += Focused() + " ";
  }
  EXPECT_EQ(seen, "Ok D E Ok ") << "skips the locked A, the hidden B and the covered C and F";
}

TEST_F(FocusTest, TheFocusFollowsWhenItsPanelClosesToTheMarkedFirstControl) {
  Key(KeyCode::Tab);
  Key(KeyCode::Right);
  ASSERT_EQ(Focused(), "B");
  GameObject::Find("B")->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "A");
  // With A and B both off, reading order alone would give C, so landing on E proves the mark wins.
  GameObject::Find("E")->AddComponent<KeyboardFirst>();
  GameObject::Find("A")->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "E") << "the marked control, not the first in reading order";
}

TEST_F(FocusTest, EscapePressesTheTopmostReachableBackControl) {
  Key(KeyCode::Escape);
  EXPECT_TRUE(clicks.empty()) << "no control is marked: Escape does nothing";
  GameObject::Find("D")->AddComponent<KeyboardBack>();
  Key(KeyCode::Escape);
  EXPECT_EQ(clicks["D"], 1);
  // A dialog with its own back control covers D.
  Box("Dialog", nullptr, {0, 0}, {1920, 1080});
  MakeButton("No", GameObject::Find("Dialog"), {0, 0})->gameObject()->AddComponent<KeyboardBack>();
  // D and No are both marked now, but D lies under the dialog, so its count must stay at 1.
  Key(KeyCode::Escape);
  EXPECT_EQ(clicks["No"], 1);
  EXPECT_EQ(clicks["D"], 1);
}

TEST_F(FocusTest, APadMovesPressesAndGoesBackAsTheKeysDo) {
  GameObject::Find("F")->AddComponent<KeyboardBack>();
  // This press just shows the focus on A; the next goes right to B, and the later one down to E.
  Pad(PadButton::DpadDown);
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focused(), "B");
  Pad(PadButton::DpadDown);
  Pad(PadButton::A);
  EXPECT_EQ(clicks["E"], 1);
  // F is pressed while the focus is on E: going back follows the mark, not the focus.
  Pad(PadButton::B);
  EXPECT_EQ(clicks["F"], 1);
}

// A level's panels are worked by keys while the arrows also steer the bus:
// the driving interface never takes the focus.
TEST_F(FocusTest, IgnoredControlsNeverTakeTheFocus) {
  RectTransform* driving = Box("Driving", nullptr, {0, 0}, {10, 10});
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) GameObject::Find(name)->transform()->SetParent(driving->transform());
  RectTransform* panel = Box("Panel", nullptr, {0, -400}, {1920, 200});
  MakeButton("Resume", panel->gameObject(), {0, 0});
  // Names the root of the subtree to leave out. Panel spans y -500 to -300, below the grid, so it
  // covers none of A to F and this setting alone keeps them out.
  navigator->ignore.reset(driving->gameObject());
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    Key(KeyCode::Tab);
    seen += Focused() + " ";
  }
  // Resume is the sole candidate, so Tab wraps round to it every time.
  EXPECT_EQ(seen, "Resume Resume Resume ");
  panel->gameObject()->SetActive(false);
  Key(KeyCode::Right);
  Key(KeyCode::Return);
  EXPECT_EQ(Focused(), "");
  EXPECT_TRUE(clicks.empty()) << "with the panel closed nothing is pressed";
}

}  // namespace
}  // namespace busway
