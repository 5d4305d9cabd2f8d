/*
 * Runs the game's tween components on small scenes built in code and compares what they move,
 * scale, rotate or fade with values worked out by hand. A typical test makes an object that is
 * switched off, adds a component, sets its fields, switches the object on and steps frames of 1/60
 * second. A time scale of zero tells components that run on real time from those that wait for
 * game time. The fixtures hold the shared canvas and count live tweens, so that a tween left
 * behind by a fade, a loop or a coin burst shows up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui.h"
#include "game/audio/sound_manager_script.h"
#include "game/presentation/btn_shine.h"
#include "game/presentation/currency_tweener.h"
#include "game/presentation/path_tweener.h"
#include "game/presentation/presentation_kit.h"
#include "game/presentation/scale_tween.h"
#include "game/presentation/transform_tweener.h"
#include "game/presentation/tween_manager.h"
#include "game/presentation/tween_manager_3d.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class TweenComponentsTest : public testing::EngineTest {
 protected:
  // canvas_ is made after the scene has been emptied. Element and the coin fixture parent their
  // objects to it, so a derived SetUp must call this one first.
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
    canvas_ = Canvas::Create("Canvas")->gameObject();
  }
  // An interface element, switched off so a test sets its fields first.
  RectTransform* Element(const std::string& name = "Element", GameObject* parent = nullptr) {
    RectTransform* rect = RectTransform::Create(name, parent ? parent : canvas_);
    rect->gameObject()->SetActive(false);
    return rect;
  }
  // Counts the active tweens of the whole world, not those of one object, so a test that wants its
  // own share takes a reading first and compares the difference.
  static size_t LiveTweens() { return World::Get().System<TweenSystem>().ActiveCount(); }
  GameObject* canvas_ = nullptr;
};

TEST_F(TweenComponentsTest, DefaultsJumpToTheStartAndSlideOnRealTime) {
  RectTransform* rect = Element();
  rect->set_anchoredPosition({40, 100});
  auto* slide = rect->gameObject()->AddComponent<TweenManager>();
  rect->gameObject()->SetActive(true);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{40, 0})) << "startY 0 at once, x untouched";
  Frames(90);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{40, 0})) << "a slide from 0 to 0 stays";

  // Switching the object off and on again makes the slide start over with the new fields.
  rect->gameObject()->SetActive(false);
  slide->startY = -600;
  slide->endY = 0;
  Time::set_timeScale(0.0);
  rect->gameObject()->SetActive(true);
  Frames(30);
  // 30 frames are half of the 1 s slide, so a linear run from -600 to 0 stands at -300.
  EXPECT_NEAR(rect->anchoredPosition().y, -300, 1e-3) << "Linear, on real time while paused";
  // After frame 59 a sixtieth of the way is left, about -10, so a slide that ends a frame early is
  // caught here.
  Frames(29);
  EXPECT_LT(rect->anchoredPosition().y, 0.0f);
  Frames(1);
  EXPECT_EQ(rect->anchoredPosition().y, 0.0f) << "a 1 s slide ends exactly 60 frames later";
}

TEST_F(TweenComponentsTest, TheWhooshPlaysWhenTheSlideStartsWhereThereIsAPlayer) {
  auto slideIn = [this] {
    RectTransform* rect = Element();
    auto* tm = rect->gameObject()->AddComponent<TweenManager>();
    tm->playSound = true;
    tm->positionDelay = 0.5f;
    tm->startY = -500;
    rect->gameObject()->SetActive(true);
  };
  slideIn();
  // The delay is 0.5 s, or 30 frames, so 60 frames take this slide well past the moment at which
  // it would look for the player.
  Frames(60);
  EXPECT_EQ(FindObjectOfType<SoundManager_Script>(), nullptr) << "looking for the player never makes one";

  AddWhooshPlayer();
  auto* source = GameObject::Find("WhooshSource")->GetComponent<AudioSource>();
  slideIn();
  // 29 frames are about 0.48 s, just inside the delay of 0.5 s. The two frames after the first
  // check make 31 and cross it.
  Frames(29);
  EXPECT_FALSE(source->isPlaying()) << "still in its delay";
  Frames(2);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(TweenComponentsTest, EachScaleInEndsInAShake) {
  RectTransform* rect = Element();
  auto* tm = rect->gameObject()->AddComponent<TweenManager>();
  // The slide is on by default and also moves the element, so it is switched off here: a changed
  // position can then only come from the shake.
  tm->isPosition = false;
  tm->isScale = tm->isScaleLoop = tm->isShake = true;
  tm->strength = 80;
  tm->shakeDuration = 0.25f;
  rect->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 2.0f);
  Frames(60);
  // Each pass steps 12 + 48 = 60 frames, the length of one scale-in, so the top of the loop falls
  // on frames 60, 120 and 180, where the scale has just jumped back to 2.
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    EXPECT_FLOAT_EQ(rect->transform()->localScale().x, 2.0f) << "the scale-in jumped back to start";
    bool shook = false;
    for (int f = 0; f < 12; ++f) {
      Frames(1);
      // The result is kept once true, because a single frame of a shake may happen to lie at the
      // origin.
      shook = shook || rect->anchoredPosition() != Vector2{};
    }
    EXPECT_TRUE(shook);
    // The shake lasts 0.25 s, or 15 frames, so it is over long before the next scale-in ends and
    // cannot pass for the next shake.
    Frames(48);
  }
}

TEST_F(TweenComponentsTest, FadesTheElementTwiceAndEachChildOnce) {
  RectTransform* rect = Element();
  rect->gameObject()->AddComponent<Image>();
  Image* childImage = RectTransform::Create("ChildImage", rect->gameObject())->gameObject()->AddComponent<Image>();
  Text* childText = RectTransform::Create("ChildText", rect->gameObject())->gameObject()->AddComponent<Text>();
  auto* tm = rect->gameObject()->AddComponent<TweenManager>();
  // Without this the default slide would add a tween of its own and the count of four below would
  // not hold.
  tm->isPosition = false;
  tm->isFade = true;
  size_t before = LiveTweens();
  rect->gameObject()->SetActive(true);
  EXPECT_EQ(LiveTweens() - before, 4u) << "own image twice, child image and text once";
  EXPECT_EQ(childText->alpha(), 1.0f);
  Frames(30);
  EXPECT_NEAR(childImage->alpha(), 0.5f, 1e-3);
  EXPECT_NEAR(childText->alpha(), 0.5f, 1e-3);
  Frames(30);
  EXPECT_EQ(childText->alpha(), 0.0f);
  // Finished tweens leave the system by themselves; the element was not switched off to get back
  // to the first count.
  EXPECT_EQ(LiveTweens(), before);
}

// A looping component switched on and off many times must leave nothing
// behind: each enable starts afresh instead of stacking another loop.
struct LoopCase {
  const char* name;
  // Adds the component and sets its fields. It is called while the object is off, so nothing
  // animates before the test takes its first count.
  std::function<void(GameObject*)> add;
};

class LoopLeakTest : public TweenComponentsTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopLeakTest, AThousandEnablesLeaveNoTweenBehind) {
  RectTransform* rect = Element();
  rect->gameObject()->AddComponent<Image>();
  GetParam().add(rect->gameObject());
  // Taken with the component in place but the object still off, so this is the count that each
  // disable must return to.
  size_t before = LiveTweens();
  for (int i = 0; i < 1000; ++i) {
    rect->gameObject()->SetActive(true);
    // One enable in a hundred gets a frame, at i = 0, 100 and so on up to 900. The loop so covers
    // both a disable before the tweens have ever been stepped and one after they have run.
    if (i % 100 == 0) Frames(1);
    rect->gameObject()->SetActive(false);
  }
  Frames(1);
  EXPECT_EQ(LiveTweens(), before);
  rect->gameObject()->SetActive(true);
  // Guards against an empty pass: a component that starts no tween at all would also leave nothing
  // behind.
  EXPECT_GT(LiveTweens(), before) << "it still animates when enabled";
}

// The last argument turns LoopCase::name into the test's suffix, so names must be unique and made
// of characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Components, LoopLeakTest,
    ::testing::Values(
        LoopCase{"TweenManager",
                 [](GameObject* o) {
                   auto* t = o->AddComponent<TweenManager>();
                   // Position is left at its default of on, so slide, scale, shake and fade are
                   // all stopped together by one disable.
                   t->isLoopable = t->isScale = t->isScaleLoop = t->isShake = t->isFade = t->isLoop = true;
                   t->strength = 10;
                   t->shakeDuration = 0.5f;
                 }},
        LoopCase{"TransformTweener",
                 [](GameObject* o) {
                   auto* t = o->AddComponent<TransformTweener>();
                   t->isLoop = true;
                   t->duration = 1;
                 }},
        LoopCase{"ScaleTween", [](GameObject* o) { o->AddComponent<ScaleTween>()->isX = true; }},
        LoopCase{"btnShine", [](GameObject* o) { o->AddComponent<btnShine>()->isX = true; }},
        LoopCase{"TweenManager3D", [](GameObject* o) { o->AddComponent<TweenManager3D>()->isScale = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct TransformCase {
  TweenType type;
  Vector3 start, end;
  // Reads back the property that the tween type drives, so that one test body serves scale,
  // position and rotation.
  std::function<Vector3(Transform*)> read;
};

class TransformTweenerTest : public TweenComponentsTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformTweenerTest, ReachesItsEndWhilePausedAndPlaysOnceWithoutItsLoopFlag) {
  const TransformCase& c = GetParam();
  GameObject* o = GameObject::Create("Thing");
  o->SetActive(false);
  auto* t = o->AddComponent<TransformTweener>();
  t->tweenType = c.type;
  t->startVector = c.start;
  t->endVector = c.end;
  t->duration = 1.0f;
  t->delay = 0.5f;
  t->loopType = LoopType::Yoyo;  // not read while isLoop is clear
  Time::set_timeScale(0.0);
  o->SetActive(true);
  // The start value is applied on enable, before the delay has run; the object does not wait at
  // its old value.
  EXPECT_NEAR((c.read(o->transform()) - c.start).magnitude(), 0.0f, 1e-3);
  Frames(30);
  EXPECT_NEAR((c.read(o->transform()) - c.start).magnitude(), 0.0f, 1e-3) << "still in its delay";
  // 30 frames of delay and 60 of tween have now passed, so the value must stand at the end.
  Frames(60);
  EXPECT_NEAR((c.read(o->transform()) - c.end).magnitude(), 0.0f, 1e-3);
  Frames(120);
  EXPECT_NEAR((c.read(o->transform()) - c.end).magnitude(), 0.0f, 1e-3) << "played once";
}

INSTANTIATE_TEST_SUITE_P(
    Types, TransformTweenerTest,
    ::testing::Values(TransformCase{TweenType::Scale, {1, 1, 1}, {2, 3, 1}, [](Transform* t) { return t->localScale(); }},
                      TransformCase{TweenType::Position, {0, 0, 0}, {4, 0, -2},
                                    [](Transform* t) { return t->localPosition(); }},
                      TransformCase{TweenType::Rotation, {0, 20, 0}, {0, 80, 0},
                                    [](Transform* t) { return t->localEulerAngles(); }}));

// Unlike the interface slide, TweenManager3D stands still at time scale zero. x keeps its 5
// because the slide writes only y and z.
TEST_F(TweenComponentsTest, TheSceneObjectSlideWaitsForGameTime) {
  GameObject* o = GameObject::Create("Prop");
  o->SetActive(false);
  o->transform()->set_localPosition({5, 6, 7});
  auto* t = o->AddComponent<TweenManager3D>();
  t->isZ = false;
  t->startY = 10;
  t->endY = 0;
  t->endZ = 3;
  Time::set_timeScale(0.0);
  o->SetActive(true);
  EXPECT_EQ(o->transform()->localPosition(), (Vector3{5, 10, 3})) << "without isZ, z lands on endZ at once";
  Frames(60);
  EXPECT_EQ(o->transform()->localPosition().y, 10.0f) << "paused";
  Time::set_timeScale(1.0);
  Frames(61);
  EXPECT_EQ(o->transform()->localPosition(), (Vector3{5, 0, 3}));
}

TEST_F(TweenComponentsTest, ThePulseAndTheShineRunWhilePaused) {
  RectTransform* button = Element("Button");
  button->set_sizeDelta({400, 120});
  AddButtonPulse(button->gameObject(), 1.2f, 1.0f);
  btnShine* shine = AddButtonShine(button->gameObject());
  ASSERT_TRUE(shine);
  auto* strip = shine->GetComponent<RectTransform>();
  Time::set_timeScale(0.0);
  button->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(strip->anchoredPosition().x, -180.0f);
  EXPECT_EQ(button->transform()->localScale().z, 0.0f);
  // Frame 45 lies late in the pulse and frame 65 just after its restart. A pulse that swung back
  // instead would still be large at frame 65.
  Frames(45);
  EXPECT_GT(button->transform()->localScale().x, 1.1f);
  EXPECT_GT(strip->anchoredPosition().x, -180.0f);
  Frames(20);
  EXPECT_LT(button->transform()->localScale().x, 1.05f) << "the pulse starts over";
}

TEST_F(TweenComponentsTest, PathTweenerVisitsEachPointOnGameTime) {
  GameObject* a = GameObject::Create("A");
  a->transform()->set_position({10, 0, 0});
  GameObject* b = GameObject::Create("B");
  b->transform()->set_position({10, 0, 10});
  b->transform()->set_eulerAngles({0, 90, 0});
  GameObject* mover = GameObject::Create("Mover");
  mover->SetActive(false);
  auto* path = mover->AddComponent<PathTweener>();
  path->tweenDuration = 0.5f;
  // The points are visited in list order, so b is the last one and gives both the final position
  // and the final heading of 90 degrees.
  path->pathTransforms = {a->transform(), b->transform()};
  Time::set_timeScale(0.0);
  mover->SetActive(true);
  Frames(60);
  EXPECT_EQ(mover->transform()->position(), Vector3::zero()) << "paused";
  Time::set_timeScale(1.0);
  // Two legs of 0.5 s need far less than these 4 s; the rest shows that the mover stays at the
  // last point.
  Frames(60 * 4);
  EXPECT_NEAR((mover->transform()->position() - b->transform()->position()).magnitude(), 0.0f, 1e-3);
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 1e-2);
}

// Sets up a reward object that sends three coins to a counter anchored to the top right corner of
// the canvas. The two have different parents' anchors to start from, so the tests compare
// positions on the screen.
class CoinBurstTest : public TweenComponentsTest {
 protected:
  void SetUp() override {
    TweenComponentsTest::SetUp();
    target_ = RectTransform::Create("CoinsText", canvas_);
    target_->SetAnchors({1, 1}, {1, 1});
    target_->set_anchoredPosition({-200, -80});
    from_ = RectTransform::Create("Reward", canvas_)->gameObject();
    burst_ = AddCoinBurst(from_, target_, 3);
  }
  int Coins() const { return static_cast<int>(from_->transform()->childCount()) - 1; }  // less the template
  RectTransform* target_ = nullptr;
  GameObject* from_ = nullptr;
  CurrencyTweener* burst_ = nullptr;
};

TEST_F(CoinBurstTest, CoinsFlyToTheCounterAndGoWhenThere) {
  burst_->AddCurrency();
  EXPECT_EQ(burst_->currencyPool.size(), 3u);
  EXPECT_TRUE(Logged("(-200.00, -80.00)"));
  Vector2 goal = target_->LocalToScreen({0, 0});
  // A Ref turns false once its object is destroyed, which the loop below relies on; a plain
  // pointer would dangle when the coin goes.
  Ref<RectTransform> first = burst_->currencyPool[0];
  Frames(60);
  EXPECT_EQ(first->LocalToScreen({0, 0}), from_->GetComponent<RectTransform>()->LocalToScreen({0, 0}))
      << "a second's wait first";
  float nearest = 1e9f;
  for (int f = 0; f < 40 && first; ++f) {
    // Measured before the frame is stepped, since the coin may be gone after it. The last reading
    // is thus from the frame before arrival, which is why 15 units of distance are allowed.
    nearest = std::min(nearest, (first->LocalToScreen({0, 0}) - goal).magnitude());
    Frames(1);
  }
  EXPECT_FALSE(first) << "gone once there";
  EXPECT_LT(nearest, 15.0f) << "the coin went to the counter's point on the screen";
  Frames(40);
  EXPECT_TRUE(burst_->currencyPool.empty());
  EXPECT_EQ(Coins(), 0) << "arrived coins are freed";
}

TEST_F(CoinBurstTest, TheAmountIsClampedAndADisabledBurstLeavesNoCoins) {
  burst_->currencyAmount = 100000;
  burst_->AddCurrency();
  EXPECT_EQ(burst_->currencyPool.size(), static_cast<size_t>(CurrencyTweener::kMaxCoins));
  EXPECT_TRUE(Logged("100000 coins asked for, 50 sent"));
  // 70 frames are past the one-second wait, so the coins are in flight when the burst is switched
  // off.
  Frames(70);
  from_->SetActive(false);
  Frames(1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(LiveTweens(), 0u);

  from_->SetActive(true);
  // A negative amount is taken as no coins, and the pool holds nothing from the burst that was cut
  // short.
  burst_->currencyAmount = -5;
  burst_->AddCurrency();
  EXPECT_TRUE(burst_->currencyPool.empty());
}

}  // namespace
}  // namespace busway
