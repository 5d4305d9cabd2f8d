/*
 * Tests how pointer input finds its control, and the parts of the UI that this rests on. Taps are
 * fed as screen positions and button states, frames are run, and the outcome is read from the
 * fixture's click counts or from a journal of pointer events. Draw order decides which graphic is
 * hit, and canvas groups can refuse a press, let it through or change how a control is drawn.
 * Later tests leave the pointer aside and check the drawing order, event handlers, copied buttons
 * and sprite bounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace busway {
namespace {
using testing::PointerJournal;
using testing::UiTest;

TEST_F(UiTest, TapClicksOnlyTheTopmostControl) {
  MakeButton("Under", nullptr, {0, 0});
  MakeButton("Over", nullptr, {50, 0});  // later sibling: drawn on top
  // Under spans x -100 to 100 and Over -50 to 150, so 30 lies in both and -80 in Under alone.
  Tap(At({30, 0}));                      // where both overlap
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Over", 1}}));
  Tap(At({-80, 0}));                     // only Under there
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Over", 1}, {"Under", 1}}));
}

TEST_F(UiTest, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
  Canvas* top = Canvas::Create("Popup", 5);
  MakeButton("OnPopup", top->gameObject(), {0, 0});
  MakeButton("OnMenu", nullptr, {0, 0});  // on the first canvas, sort order 0, made later
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"OnPopup", 1}}));
  // Moves the popup below the first canvas, whose order is 0, so the same tap now reaches the
  // other button.
  top->set_sortOrder(-1);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks["OnMenu"], 1);
}

TEST_F(UiTest, HitsOnChildGraphicsReachTheButtonAbove) {
  Button* play = MakeButton("Play", nullptr, {0, 0}, {300, 100});
  // Made without Box, so it carries no image: the text itself takes the hit, and the click has to
  // climb to the button on the parent.
  RectTransform* label = RectTransform::Create("Label", play->gameObject());
  label->set_sizeDelta({280, 80});
  label->gameObject()->AddComponent<Text>()->set_text("PLAY");
  Tap(At({0, 0}));
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiTest, InactiveNonInteractableAndPassThroughControlsAreSkipped) {
  MakeButton("Back", nullptr, {0, 0});
  Button* front = MakeButton("Front", nullptr, {0, 0});

  front->set_interactable(false);  // still hit, so it swallows the tap without a click
  Tap(At({0, 0}));
  EXPECT_TRUE(clicks.empty());

  // Settings are put back before the next one changes, so that a single cause explains the outcome
  // of each tap.
  front->set_interactable(true);
  auto* group = front->gameObject()->AddComponent<CanvasGroup>();
  group->set_interactable(false);
  Tap(At({0, 0}));
  EXPECT_TRUE(clicks.empty()) << "a non-interactable group refuses clicks below it";

  group->set_interactable(true);
  group->set_alpha(0.0f);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks["Front"], 1) << "alpha alone hides without stopping hits";

  group->set_blocksRaycasts(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks["Back"], 1) << "hits go through a group that does not block raycasts";

  // Blocking is turned on again so that being inactive is the one reason the tap passes Front and
  // reaches Back.
  group->set_blocksRaycasts(true);
  front->gameObject()->SetActive(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks["Back"], 2);
  EXPECT_EQ(clicks["Front"], 1);
}

TEST_F(UiTest, NestedGroupsMultiplyAndIgnoringParentsStopsTheChain) {
  RectTransform* outer = Box("Outer", nullptr, {0, 0}, {500, 500});
  RectTransform* inner = Box("Inner", outer->gameObject(), {0, 0}, {100, 100});
  outer->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  innerGroup->set_alpha(0.5f);
  auto* image = inner->gameObject()->GetComponent<Image>();
  image->set_color({1, 0, 0, 0.8f});
  // The image's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
  innerGroup->set_ignoreParentGroups(true);
  // The outer group drops out, leaving 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
  innerGroup->set_enabled(false);
  // The inner group's alpha no longer applies and the outer one's does: 0.8 * 0.5 = 0.4 again.
  EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f) << "a disabled group counts for nothing";
}

// A control that refuses presses is drawn greyed with its caption; the
// reason it refuses does not matter, and graphics outside it are untouched.
TEST_F(UiTest, AButtonThatRefusesPressesIsDrawnDimmedWithItsCaption) {
  struct Case {
    const char* what;
    // The button's own interactable flag; groupInteractable is set on Holder's group above it.
    // Either one being off must dim the button.
    bool ownFlag;
    bool groupInteractable;
    bool dimmed;
  } cases[] = {{"takes presses", true, true, false},
               {"its own flag off", false, true, true},
               {"a group above it non-interactable", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Repeats the fixture's set-up so that each case builds its button on a new canvas.
    SetUp();
    RectTransform* holder = Box("Holder", nullptr, {0, 0}, {800, 600});
    auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
    Button* button = MakeButton("Go", holder->gameObject(), {0, 0});
    auto* face = button->GetComponent<Image>();
    face->set_color({0.2f, 0.65f, 0.3f, 1});
    auto* caption = Box("Caption", button->gameObject(), {0, 0}, {200, 100})->gameObject()->AddComponent<Text>();
    // A sibling of the button under the same group. It must keep its colour even when that group
    // is what turns the button off.
    auto* beside = Box("Beside", holder->gameObject(), {300, 0}, {100, 100})->gameObject()->GetComponent<Image>();
    button->set_interactable(c.ownFlag);
    group->set_interactable(c.groupInteractable);

    for (const Graphic* g : {static_cast<const Graphic*>(face), static_cast<const Graphic*>(caption)}) {
      SCOPED_TRACE(g->gameObject()->name());
      Color drawn = g->drawColor();
      if (c.dimmed) {
        EXPECT_FLOAT_EQ(drawn.a, g->color().a * Graphic::kDisabledAlpha);
        // Greying brings red and green closer together: the face starts with a gap of 0.45. The
        // small allowance lets a colour whose red and green already match pass, as its gap cannot
        // shrink.
        EXPECT_LT(std::fabs(drawn.r - drawn.g), std::fabs(g->color().r - g->color().g) + 1e-6f) << "greyed";
      } else {
        EXPECT_EQ(drawn, g->color());
      }
    }
    EXPECT_EQ(beside->drawColor(), beside->color()) << "not part of the button";
    button->set_interactable(true);
    group->set_interactable(true);
    EXPECT_EQ(face->drawColor(), face->color()) << "taking presses again, drawn as it is";
  }
}

TEST_F(UiTest, HeldControlGetsDownThenUpAcrossFramesAndClickOnlyWhenReleasedOverIt) {
  std::vector<std::string> events;
  auto* gas = Box("Gas", nullptr, {0, 0}, {200, 200})->gameObject()->AddComponent<PointerJournal>();
  gas->out = &events;
  InputState& in = World::Get().input();
  in.FeedPointerPosition(At({0, 0}));
  in.FeedPointerButton(true);
  // Ten frames with the pointer still give a single down: holding does not repeat it, and without
  // movement there is no drag.
  Frames(10);
  EXPECT_TRUE(gas->held);
  EXPECT_EQ(events, std::vector<std::string>{"Gas:down"});
  in.FeedPointerPosition(At({20, 0}));
  Frames(1);
  in.FeedPointerButton(false);
  Frames(1);
  EXPECT_FALSE(gas->held);
  EXPECT_EQ(events, (std::vector<std::string>{"Gas:down", "Gas:drag", "Gas:up", "Gas:click"}));

  events.clear();
  auto* brake = Box("Brake", nullptr, {500, 0}, {200, 200})->gameObject()->AddComponent<PointerJournal>();
  brake->out = &events;
  in.FeedPointerPosition(At({0, 0}));
  in.FeedPointerButton(true);
  Frames(1);
  // The move and the release are fed before the same frame, so no drag is noted. Gas still gets
  // the up because it took the press, but no click, and Brake gets nothing.
  in.FeedPointerPosition(At({500, 0}));  // slide onto another control before letting go
  in.FeedPointerButton(false);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Gas:down", "Gas:up"}));
}

TEST_F(UiTest, GraphicsAreVisitedOnceBackToFront) {
  Canvas* popup = Canvas::Create("Popup", 1);
  Box("PopupBack", popup->gameObject(), {0, 0}, {100, 100});
  Box("MenuBack", nullptr, {0, 0}, {100, 100});
  RectTransform* panel = Box("Panel", nullptr, {0, 0}, {100, 100});
  panel->gameObject()->AddComponent<Canvas>()->set_sortOrder(9);  // nested: part of the outer canvas
  Box("PanelChild", panel->gameObject(), {0, 0}, {100, 100});
  std::vector<std::string> order;
  UiSystem::Get().ForEachGraphic([&](Graphic& g) { order.push_back(g.gameObject()->name()); });
  // MenuBack comes before PopupBack although it was made later, since the popup canvas has the
  // higher order. Panel's order of 9 has no effect inside the outer canvas; otherwise it would
  // come last.
  EXPECT_EQ(order, (std::vector<std::string>{"MenuBack", "Panel", "PanelChild", "PopupBack"}));
}

// Stands in for game code as the target of bound handlers and records the calls it gets.
struct Menu : Component {
  int plays = 0;
  std::vector<int> modes;
  void OnPlay() { ++plays; }
  void ChangeMode(int mode) { modes.push_back(mode); }
};

TEST_F(UiTest, BoundHandlersTakeArgumentsAndGoQuietWhenTheirObjectDies) {
  auto* menu = GameObject::Create("Menu")->AddComponent<Menu>();
  UiEvent event;
  event.AddListener(menu, &Menu::OnPlay);
  event.AddListener(menu, &Menu::ChangeMode, 2);
  event.AddListener(menu, &Menu::ChangeMode, 0);
  event.Invoke();
  EXPECT_EQ(menu->plays, 1);
  // Handlers run in the order they were added, each with the argument it was bound with.
  EXPECT_EQ(menu->modes, (std::vector<int>{2, 0}));

  // Removes both ChangeMode bindings, whatever their argument, and leaves OnPlay.
  event.RemoveListener(menu, &Menu::ChangeMode);
  EXPECT_EQ(event.listenerCount(), 1u);

  int late = 0;
  // Each call of this handler adds one more counter, so late grows by 0, 1 and then 2 over the
  // next three calls, which makes the final 3.
  event.AddListener([&] { event.AddListener([&] { ++late; }); });
  event.Invoke();
  EXPECT_EQ(late, 0) << "a handler added during a call waits for the next call";
  event.Invoke();
  EXPECT_EQ(late, 1);

  Destroy(menu->gameObject());
  // The frame lets the destruction take effect before the event is invoked again.
  Frames(1);
  event.Invoke();  // must not touch the dead component (the sanitizer build catches it)
  EXPECT_EQ(late, 3);
}

TEST_F(UiTest, CopiedButtonBindsTheCopyOfItsTarget) {
  Canvas* original = Canvas::Create("Popup");
  auto* menu = original->gameObject()->AddComponent<Menu>();
  Button* ok = MakeButton("Ok", original->gameObject(), {0, 0});
  ok->onClick.AddListener(menu, &Menu::OnPlay);
  GameObject* copy = GameObject::Instantiate(original->gameObject());
  // Both popups have their button at the same place, so the original is switched off to let the
  // tap reach the copy.
  original->gameObject()->SetActive(false);
  Frames(1);
  Tap(At({0, 0}));
  EXPECT_EQ(copy->GetComponent<Menu>()->plays, 1);
  EXPECT_EQ(menu->plays, 0);
}

TEST_F(UiTest, SpritesStayInsideTheirTexture) {
  auto texture = std::make_shared<const Texture>(64, 32, "stars");
  SpriteRef star = Sprite::Create(texture, {48, 0, 32, 32});
  ASSERT_TRUE(star);
  // The asked-for rectangle would end at 48 + 32 = 80 in a texture 64 wide, so its width is cut to
  // 64 - 48 = 16.
  EXPECT_EQ(star->rect(), (Rect{48, 0, 16, 32}));
  EXPECT_EQ(star->name(), "stars");
  EXPECT_EQ(Sprite::Create(texture)->rect(), (Rect{0, 0, 64, 32}));
  // With no texture the result is null and a message is logged, not a crash.
  EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
  EXPECT_TRUE(Logged("no texture"));
}

}  // namespace
}  // namespace busway
