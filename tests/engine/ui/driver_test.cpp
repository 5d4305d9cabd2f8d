/*
 * Tests UiDriver, which works the UI by object name through pointer input and advances time
 * through a callback that the test supplies. An action is checked from several sides: the string
 * it returns (empty on success, a reason on refusal), the clicks counted by the fixture, the
 * frames it asked for, and what Input shows a component's Update. A table of refusals builds a
 * scene per row and expects a given reason from it. The other tests cover holding, dragging and
 * reading text, interactability and sprites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/engine/ui/ui_fixture.h"

namespace busway {
namespace {
using testing::PointerJournal;
using testing::UiTest;

// What the game's own per-frame code sees of the pointer.
struct PointerWatch : Component {
  int downs = 0, ups = 0, heldFrames = 0;
  void Update() override {
    // The getters add 0 or 1 per frame, so the sums count frames: a tap gives downs 1 and ups 1, a
    // 30-frame hold gives heldFrames 30.
    downs += Input::GetMouseButtonDown(0);
    ups += Input::GetMouseButtonUp(0);
    heldFrames += Input::GetMouseButton(0);
  }
};

class DriverTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    watch = GameObject::Create("Watch")->AddComponent<PointerWatch>();
    // Run directly and not through CountingRunner, so framesRun is still 0 when the test body
    // begins.
    Frames(1);
  }
  // Gives the driver its means of advancing time and sums the frames it asks for. The sum is not
  // reset between calls, so a test that acts twice sees the total.
  UiDriver::RunFrames CountingRunner() {
    return [this](int n) {
      framesRun += n;
      Frames(n);
    };
  }
  PointerWatch* watch = nullptr;
  int framesRun = 0;
};

TEST_F(DriverTest, ClickTapsTheCentreLikeAFinger) {
  MakeButton("Play", nullptr, {300, -200});
  MakeButton("Other", nullptr, {-300, 0});
  EXPECT_EQ(UiDriver::Click("Play", CountingRunner()), "");
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Play", 1}}));
  EXPECT_EQ(framesRun, 2);
  EXPECT_EQ(watch->downs, 1);
  EXPECT_EQ(watch->ups, 1);
  // The canvas centre is pixel (960, 540) and y grows upward: 960 + 300 = 1260 and 540 - 200 =
  // 340.
  EXPECT_EQ(Input::mousePosition().x, 1260.0f);
  EXPECT_EQ(Input::mousePosition().y, 340.0f);
}

// One row of the refusal table: build lays out the scene, then acting on target must return a text
// that contains message.
struct Refusal {
  // Becomes part of the test's name, so it holds no spaces or punctuation.
  const char* name;
  std::function<void(DriverTest&)> build;
  const char* target;
  const char* message;
};

class DriverRefusalTest : public DriverTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DriverRefusalTest, RefusesWithAReasonAndTouchesNothing) {
  const Refusal& r = GetParam();
  r.build(*this);
  std::string err = UiDriver::Click(r.target, CountingRunner());
  EXPECT_NE(err.find(r.message), std::string::npos) << "got: " << err;
  EXPECT_TRUE(clicks.empty());
  // The refusal has to be decided before time moves, or the game could react to an action that was
  // turned down.
  EXPECT_EQ(framesRun, 0);
  EXPECT_NE(UiDriver::Hold(r.target, 1.0, CountingRunner()).find(r.message), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverRefusalTest,
    ::testing::Values(
        Refusal{"Missing", [](DriverTest&) {}, "Play", "no object is named \"Play\""},
        Refusal{"Inactive",
                [](DriverTest& t) { t.MakeButton("Play", nullptr, {0, 0})->gameObject()->SetActive(false); },
                "Play", "\"Play\" is not active"},
        Refusal{"InactiveParent",
                [](DriverTest& t) {
                  // Play's own active flag stays on here; the parent is off, yet the message names
                  // Play.
                  RectTransform* panel = t.Box("Panel", nullptr, {0, 0}, {800, 800});
                  t.MakeButton("Play", panel->gameObject(), {0, 0});
                  panel->gameObject()->SetActive(false);
                },
                "Play", "\"Play\" is not active"},
        Refusal{"NotInteractable",
                [](DriverTest& t) { t.MakeButton("Play", nullptr, {0, 0})->set_interactable(false); },
                "Play", "\"Play\" is not interactable"},
        Refusal{"GroupNotInteractable",
                [](DriverTest& t) {
                  RectTransform* panel = t.Box("Panel", nullptr, {0, 0}, {800, 800});
                  // The button's own flag is untouched, so the reason has to be found by looking
                  // up through its parents.
                  panel->gameObject()->AddComponent<CanvasGroup>()->set_interactable(false);
                  t.MakeButton("Play", panel->gameObject(), {0, 0});
                },
                "Play", "the canvas group on \"Panel\" turns interaction off"},
        Refusal{"Covered",
                [](DriverTest& t) {
                  t.MakeButton("Play", nullptr, {0, 0});
                  t.Box("Shade", nullptr, {0, 0}, {1920, 1080});
                },
                "Play", "\"Play\" is covered by \"Shade\""},
        Refusal{"CoveredByAnotherControlsLabel",
                [](DriverTest& t) {
                  t.MakeButton("Play", nullptr, {0, 0});
                  // Quit hides Play, and its label lies on top of Quit at the shared centre, so
                  // the label is what gets hit.
                  Button* quit = t.MakeButton("Quit", nullptr, {0, 0}, {600, 300});
                  t.Box("QuitLabel", quit->gameObject(), {0, 0}, {500, 200});
                },
                "Play", "covered by \"QuitLabel\" (part of \"Quit\")"},
        Refusal{"NotAControl", [](DriverTest& t) { t.Box("Logo", nullptr, {0, 0}, {100, 100}); }, "Logo",
                "\"Logo\" has no enabled button or pointer handler"},
        Refusal{"NoRaycastTarget",
                [](DriverTest& t) {
                  // The image is the button's sole graphic, so with its raycast flag off nothing
                  // is left there to hit.
                  t.MakeButton("Play", nullptr, {0, 0})->GetComponent<Image>()->set_raycastTarget(false);
                },
                "Play", "nothing takes the pointer at the centre of \"Play\""},
        Refusal{"OffScreen", [](DriverTest& t) { t.MakeButton("Play", nullptr, {2000, 0}); }, "Play",
                "is off the screen"},
        Refusal{"Ambiguous",
                [](DriverTest& t) {
                  t.MakeButton("Play", nullptr, {-300, 0});
                  t.MakeButton("Play", nullptr, {300, 0});
                },
                "Play", "2 active controls are named \"Play\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, ClickPicksTheActiveOneOfTwoNamesakes) {
  Button* hidden = MakeButton("Restart", nullptr, {0, 0});
  hidden->gameObject()->SetActive(false);
  Button* shown = MakeButton("Restart", nullptr, {0, 0});
  // Both buttons count into the same clicks entry because they share a name, so a separate counter
  // has to tell which one was pressed.
  int shownClicks = 0;
  shown->onClick.AddListener([&] { ++shownClicks; });
  EXPECT_EQ(UiDriver::Click("Restart", Runner()), "");
  EXPECT_EQ(shownClicks, 1);
}

TEST_F(DriverTest, HoldKeepsTheControlPressedForItsDuration) {
  std::vector<std::string> events;
  auto* gas = Box("Gas", nullptr, {600, -300}, {200, 200})->gameObject()->AddComponent<PointerJournal>();
  gas->out = &events;
  int heldSeen = 0;
  // Goes through the request frame by frame to sample held after each one; running n frames at
  // once would show just the last state.
  std::string err = UiDriver::Hold("Gas", 0.5, [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      heldSeen += gas->held;
    }
  });
  EXPECT_EQ(err, "");
  // Half a second is 30 frames at 60 a second. The release frame adds nothing, since held is
  // already false when it is sampled.
  EXPECT_EQ(heldSeen, 30);
  EXPECT_EQ(watch->heldFrames, 30);
  EXPECT_FALSE(gas->held);
  EXPECT_EQ(events, (std::vector<std::string>{"Gas:down", "Gas:up", "Gas:click"}));
  EXPECT_NE(UiDriver::Hold("Gas", -1, Runner()), "");
}

TEST_F(DriverTest, TextOfReadsTheWidgetOnOrInsideTheObject) {
  Box("CoinsText", nullptr, {0, 0}, {100, 50})->gameObject()->AddComponent<Text>()->set_text("120");
  // The text sits on a child, so looking at LevelLabel alone would find nothing.
  RectTransform* label = Box("LevelLabel", nullptr, {0, 300}, {300, 80});
  Box("Caption", label->gameObject(), {0, 0}, {300, 80})->gameObject()->AddComponent<Text>()->set_text("Level.5");
  EXPECT_EQ(UiDriver::TextOf("CoinsText"), "120");
  EXPECT_EQ(UiDriver::TextOf("LevelLabel"), "Level.5");
  std::string why;
  EXPECT_EQ(UiDriver::TextOf("Nowhere", &why), std::nullopt);
  EXPECT_EQ(why, "no object is named \"Nowhere\"");
  Box("Plain", nullptr, {0, 0}, {10, 10});
  EXPECT_EQ(UiDriver::TextOf("Plain", &why), std::nullopt);
  EXPECT_EQ(why, "\"Plain\" has no text widget");
}

TEST_F(DriverTest, DragPressesMovesStepByStepAndReleasesWhereItEnds) {
  std::vector<std::string> journal;
  RectTransform* pad = Box("Pad", nullptr, {0, 0}, {800, 400});
  pad->gameObject()->AddComponent<PointerJournal>()->out = &journal;
  // Half a second from the pad's left part to its right part: 30 steps.
  EXPECT_EQ(UiDriver::Drag(At({-300, 0}), At({300, 0}), 0.5, CountingRunner()), "");
  EXPECT_EQ(framesRun, 32) << "the press, a step a frame, the release";
  // Stops the test if the journal is too short, since front() and the size() - 2 index need
  // entries to read.
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal.front(), "Pad:down");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad:drag"), 30);
  EXPECT_EQ(journal[journal.size() - 2], "Pad:up");
  EXPECT_EQ(journal.back(), "Pad:click") << "released over the object it pressed";
  EXPECT_EQ(Input::mousePosition().x, At({300, 0}).x);
  EXPECT_FALSE(Input::GetMouseButton(0));

  EXPECT_NE(UiDriver::Drag(At({0, 0}), At({1, 1}), -1, CountingRunner()), "");
  EXPECT_NE(UiDriver::Drag(At({0, 0}), {NAN, 0}, 1, CountingRunner()), "");
  EXPECT_EQ(framesRun, 32) << "a refused drag runs nothing";
}

TEST_F(DriverTest, InteractableAndSpriteReadTheNamedControl) {
  Button* play = MakeButton("Play", nullptr, {0, 0});
  // The result is an optional, so false (a control that is off) differs from nullopt (no control
  // to ask about).
  EXPECT_EQ(UiDriver::Interactable("Play"), true);
  play->set_interactable(false);
  EXPECT_EQ(UiDriver::Interactable("Play"), false);
  // Puts the button's own flag back, so that the group added next is the sole cause of the false.
  play->set_interactable(true);
  play->gameObject()->AddComponent<CanvasGroup>()->set_interactable(false);
  EXPECT_EQ(UiDriver::Interactable("Play"), false) << "a canvas group turns it off too";
  std::string why;
  Box("Picture", nullptr, {500, 0}, {100, 100});
  EXPECT_EQ(UiDriver::Interactable("Picture", &why), std::nullopt);
  EXPECT_NE(why.find("has no button"), std::string::npos) << why;

  EXPECT_EQ(UiDriver::SpriteOf("Picture"), "") << "a flat colour";
  GameObject::Find("Picture")->GetComponent<Image>()->set_sprite(Sprite::Named("YellowStar"));
  EXPECT_EQ(UiDriver::SpriteOf("Picture"), "YellowStar");
  EXPECT_EQ(UiDriver::SpriteOf("Nobody", &why), std::nullopt);
  EXPECT_NE(why.find("no object is named"), std::string::npos) << why;
}

}  // namespace
}  // namespace busway
