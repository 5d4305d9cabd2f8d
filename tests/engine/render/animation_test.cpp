/*
 * Plays keyframe clips, particle effects and animator parameters on small scenes and checks the
 * state they leave. Time moves only through Frames, at sixty frames to the second of unscaled
 * time, so an expected position follows from the frame count, the time scale and the clip's keys.
 * The clip most tests share runs 10 units along x in one second, which makes x ten times the
 * clip's time. One test compares two copies of a scene instead, one posed every frame and one
 * whose pose may wait until somebody can see it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

// Moves 10 units along x in one second, turning a quarter about y on the way.
AnimationClip Slide(const char* name = "Finish", WrapMode mode = WrapMode::Once) {
  AnimationClip clip(name, mode);
  // The keys are one second apart, so a quarter of the way through the clip gives x = 2.5 and a
  // turn of 22.5 degrees.
  clip.AddKey({1.0f, {10, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1}});
  clip.AddKey({0.0f, {0, 0, 0}, Quaternion::identity(), {1, 1, 1}});  // out of order on purpose
  return clip;
}

class AnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
    object = GameObject::Create("Bus");
    anim = object->AddComponent<Animation>();
    // Being added first, "Finish" is the clip that Play() without a name starts.
    anim->AddClip(Slide());
  }
  // Local x is what a clip writes; the object has no parent here.
  float X() const { return object->transform()->localPosition().x; }
  GameObject* object = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, ClipsAdvanceOnScaledTime) {
  ASSERT_TRUE(anim->Play("Finish"));
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_TRUE(anim->IsPlaying("Finish"));
  // 15 frames are 0.25 s, a quarter of the clip.
  Frames(15);
  EXPECT_NEAR(X(), 2.5f, 1e-3f);
  EXPECT_NEAR(object->transform()->localEulerAngles().y, 22.5f, 1e-2f);

  Time::set_timeScale(0.5);
  Frames(30);
  EXPECT_NEAR(X(), 5.0f, 1e-3f) << "half speed: 30 frames are a quarter second";

  Time::set_timeScale(0.0);
  Frames(60);
  EXPECT_NEAR(X(), 5.0f, 1e-3f) << "time scale 0 holds the clip";
  EXPECT_TRUE(anim->isPlaying());

  Time::set_timeScale(1.0);
  // The clip stands at 0.5 s and 40 frames add about 0.67 s, so it runs past its end and must be
  // held at the last key, not carried beyond it.
  Frames(40);
  EXPECT_FALSE(anim->isPlaying()) << "a clip played once stops at its end";
  EXPECT_NEAR(X(), 10.0f, 1e-4f) << "and leaves the last pose";
  // An animation that has ended must also leave the render system's list, not merely report that
  // it stopped.
  EXPECT_TRUE(RenderSystem::Get().animationList().empty());
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
  struct Case {
    WrapMode mode;
    float x;  // after 1.25 s
    bool playing;
  } cases[] = {{WrapMode::Loop, 2.5f, true},
               {WrapMode::PingPong, 7.5f, true},
               {WrapMode::ClampForever, 10.0f, true},
               {WrapMode::Once, 10.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each pass adds a clip under the same name, so Play must find the newest one and start it
    // from 0, even while the previous one still runs.
    anim->AddClip(Slide("Wrap", c.mode));
    anim->Play("Wrap");
    // 75 frames are 1.25 s of a one-second clip: Loop is 0.25 s into its second round, PingPong is
    // 0.25 s on its way back from 10, and the other two hold the last key. Only Once counts as
    // ended.
    Frames(75);
    EXPECT_NEAR(X(), c.x, 1e-3f);
    EXPECT_EQ(anim->isPlaying(), c.playing);
  }
}

TEST_F(AnimationTest, UnknownClipIsLoggedAndChangesNothing) {
  anim->Play();  // the default clip: the first one added
  Frames(6);
  EXPECT_FALSE(anim->Play("Wave"));
  EXPECT_TRUE(Logged("Animation on \"Bus\" has no clip named \"Wave\""));
  EXPECT_TRUE(anim->IsPlaying("Finish"));
  // 6 frames before the failed call and 6 after it make 0.2 s, so x is 2. A restart would leave it
  // at 1.
  Frames(6);
  EXPECT_NEAR(X(), 2.0f, 1e-3f) << "the playing clip goes on undisturbed";

  auto* empty = GameObject::Create("Empty")->AddComponent<Animation>();
  // With no clip added there is no default to fall back on, and Play returns false.
  EXPECT_FALSE(empty->Play());
  EXPECT_FALSE(empty->isPlaying());
}

TEST_F(AnimationTest, DisabledAnimationHoldsItsPlaceAndStopEnds) {
  anim->Play();
  Frames(12);
  anim->set_enabled(false);
  // The clip's time must stand still while the component is disabled. Had it run on, these 30
  // frames would have added 5 units.
  Frames(30);
  EXPECT_NEAR(X(), 2.0f, 1e-3f);
  // Enabling is enough to go on from 0.2 s; no second Play is needed.
  anim->set_enabled(true);
  Frames(12);
  EXPECT_NEAR(X(), 4.0f, 1e-3f);
  anim->Stop();
  Frames(12);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(X(), 4.0f, 1e-3f) << "stopping leaves the pose where it is";
}

TEST_F(AnimationTest, CopiesCarryClipsAndChannelsCanBeLeftAlone) {
  AnimationClip spin("Spin", WrapMode::Loop);
  // The keys still carry a position of zero. With this channel off it must not be written, which
  // the height of 3 set below makes visible.
  spin.animatesPosition = false;
  spin.AddKey({0.0f, {}, Quaternion::identity(), {1, 1, 1}});
  spin.AddKey({1.0f, {}, Quaternion::Euler(0, 120, 0), {1, 1, 1}});
  anim->AddClip(spin);
  // Set when the component is already enabled, this does not start the original. The copy is
  // enabled with the flag in place and so starts by itself.
  anim->playAutomatically = true;
  anim->set_clip("Spin");
  object->transform()->set_localPosition({0, 3, 0});
  GameObject* copy = GameObject::Instantiate(object);
  auto* copyAnim = copy->GetComponent<Animation>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_EQ(copyAnim->clipCount(), 2);
  EXPECT_TRUE(copyAnim->IsPlaying("Spin")) << "plays automatically when enabled";
  // Half of the one-second turn of 120 degrees is 60.
  Frames(30);
  EXPECT_EQ(copy->transform()->localPosition(), (Vector3{0, 3, 0}));
  EXPECT_NEAR(copy->transform()->localEulerAngles().y, 60.0f, 0.1f);
  EXPECT_FALSE(anim->isPlaying()) << "the original was never told to play";
}

TEST_F(AnimationTest, AClipCanMoveAChildAndSaysWhenItIsMissing) {
  GameObject* arm = GameObject::Create("Arm");
  arm->transform()->SetParent(object->transform(), false);
  GameObject* hand = GameObject::Create("Hand");
  hand->transform()->SetParent(arm->transform(), false);
  AnimationClip wave = Slide("Wave");
  // The target is a path of names, parted by slashes, that starts below the Animation's own
  // object.
  wave.target = "Arm/Hand";
  anim->AddClip(wave);
  ASSERT_TRUE(anim->Play("Wave"));
  Frames(30);
  EXPECT_NEAR(hand->transform()->localPosition().x, 5.0f, 1e-3f);
  EXPECT_EQ(X(), 0.0f) << "the Animation's own object stays where it is";
  EXPECT_EQ(arm->transform()->localPosition().x, 0.0f);

  AnimationClip lost = Slide("Lost");
  lost.target = "Leg";
  anim->AddClip(lost);
  // Play succeeds because the clip exists; the missing target shows only in the log. "Lost" also
  // takes over from "Wave", so the hand stays at the 5 it had reached.
  EXPECT_TRUE(anim->Play("Lost"));
  Frames(30);
  EXPECT_TRUE(Logged("Animation on \"Bus\": clip \"Lost\" moves \"Leg\", which is not below it"));
  EXPECT_EQ(X(), 0.0f) << "a clip whose object is missing moves nothing";
  EXPECT_NEAR(hand->transform()->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(AnimationTest, AClipFindsItsChildAgainAfterRenamesAndMoves) {
  auto child = [&](const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(object->transform(), false);
    return o;
  };
  auto x = [](GameObject* o) { return o->transform()->localPosition().x; };
  GameObject* first = child("Hand");
  // Looping keeps the clip playing through all four stretches of 15 frames, so an object that
  // stands still has been let go by the clip, not left at its end.
  AnimationClip wave = Slide("Wave", WrapMode::Loop);
  wave.target = "Hand";
  anim->AddClip(wave);
  ASSERT_TRUE(anim->Play("Wave"));
  Frames(15);
  const float firstX = x(first);
  EXPECT_GT(firstX, 1.0f);

  first->set_name("Old hand");
  Frames(15);
  EXPECT_EQ(x(first), firstX) << "renamed: no longer the clip's";

  GameObject* second = child("Hand");
  Frames(15);
  const float secondX = x(second);
  // Compared with a loose bound, because what matters is that the new object is moved, not which
  // moment of the clip it is given.
  EXPECT_GT(secondX, 1.0f) << "the new one by that name moves";

  // Passing false keeps the local position, so leaving the parent does not itself change the x
  // that is compared.
  second->transform()->SetParent(nullptr, false);
  Frames(15);
  EXPECT_EQ(x(second), secondX) << "moved away: no longer below the Animation";
}

// A sign that turns its face, drawn by a renderer below it; the twin's face
// also carries a component of the game's own, which might read where it is.
struct Reads : Component {};

// The Animation sits on the sign's root, while the transform it moves is that of the child "Face".
struct Sign {
  Animation* anim;
  Transform* face;
};

// Builds root, face and board, with the renderer on the board. With `read` set, the face also gets
// a component that is not a renderer, so its pose can no longer wait. Both clips have the same
// keys over 2.1 s and differ only in name and wrap mode.
Sign MakeSign(const char* name, bool read) {
  GameObject* sign = GameObject::Create(name);
  GameObject* face = GameObject::Create("Face");
  face->transform()->SetParent(sign->transform(), false);
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetParent(face->transform(), false);
  board->AddComponent<MeshRenderer>(PrimitiveType::Box);
  if (read) face->AddComponent<Reads>();
  auto* anim = sign->AddComponent<Animation>();
  for (WrapMode mode : {WrapMode::Loop, WrapMode::Once}) {
    AnimationClip spin(mode == WrapMode::Loop ? "Spin" : "Turn", mode);
    spin.target = "Face";
    for (int k = 0; k <= 3; ++k) {
      spin.AddKey({k * 0.7f, {0.1f * k, 0, 0}, Quaternion::Euler(0, k * 77.0f, k * 3.0f), {1, 1, 1}});
    }
    anim->AddClip(spin);
  }
  anim->speed = 1.3f;
  return {anim, face->transform()};
}

TEST_F(AnimationTest, APoseOnlyDrawnWaitsForACameraAndThenIsExactlyWhereItWouldBe) {
  struct Case {
    const char* what;
    const char* clip;
    int frames;
    std::function<void(Sign&)> then;  // done to both signs; null: a camera goes live
  } cases[] = {
      {"a camera goes live", "Spin", 100, nullptr},
      {"disabled", "Spin", 100, [](Sign& s) { s.anim->set_enabled(false); }},
      {"stopped", "Spin", 100, [](Sign& s) { s.anim->Stop(); }},
      {"another clip plays", "Spin", 100, [](Sign& s) { s.anim->Play("Turn"), s.anim->Stop(); }},
      {"the clip runs out", "Turn", 200, [](Sign&) {}},
  };
  // With the sign's speed of 1.3, a frame moves the clip by 0.7 x 1.3 / 60, about 0.015 s. 100
  // frames reach about 1.5 s, inside the 2.1 s clip, and 200 frames pass its end.
  Time::set_timeScale(0.7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sign drawn = MakeSign("Drawn", false), read = MakeSign("Read", true);
    drawn.anim->Play(c.clip);
    read.anim->Play(c.clip);
    // Taken before the first frame, this is the rotation the undrawn face must still have after
    // five frames.
    const Quaternion start = drawn.face->localRotation();
    Frames(5);
    EXPECT_EQ(drawn.face->localRotation(), start) << "nobody sees it: not posed";
    EXPECT_NE(read.face->localRotation(), start) << "something else may read it: posed every frame";
    // The five frames already run count towards the case's total.
    Frames(c.frames - 5);
    GameObject* eye = nullptr;
    if (c.then) {
      // No frame runs between this and the comparison, so disabling, stopping or changing the clip
      // must itself write the pose that was waiting. In the case that plays "Turn", that is still
      // the pose "Spin" had reached.
      c.then(drawn);
      c.then(read);
    } else {
      eye = GameObject::Create("Eye");
      // A camera going live must bring the waiting pose up to date at once, before the next frame.
      eye->AddComponent<Camera>();
    }
    // Compared exactly, not within a tolerance: the late pose must come from the same clip time as
    // the one written every frame.
    EXPECT_EQ(drawn.face->localRotation(), read.face->localRotation());
    EXPECT_EQ(drawn.face->localPosition(), read.face->localPosition());
    if (eye) {
      Frames(7);
      EXPECT_EQ(drawn.face->localRotation(), read.face->localRotation()) << "and watched, posed every frame";
      // A camera left behind would make the next case's sign visible from its first frame.
      DestroyImmediate(eye);
    }
    DestroyImmediate(drawn.anim->gameObject());
    DestroyImmediate(read.anim->gameObject());
  }
}

TEST_F(AnimationTest, BadKeyTimesAreRefused) {
  AnimationClip clip("Bad");
  // Zero is the earliest time a key may have. NaN needs a check of its own, since it compares
  // false with every number and would slip past a test for less than zero.
  clip.AddKey({-1.0f});
  clip.AddKey({NAN});
  EXPECT_TRUE(clip.keys().empty());
  EXPECT_TRUE(Logged("Animation clip \"Bad\": a key needs a finite time"));
}

TEST_F(AnimationTest, ParticleEffectsPlayForTheirDuration) {
  auto* fx = GameObject::Create("MyPartical");
  // Inactive while the component is added and set up, so that the effect starts with these
  // settings only once the object is switched on.
  fx->SetActive(false);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 1.0f;
  EXPECT_FALSE(ps->isPlaying());
  fx->SetActive(true);
  EXPECT_TRUE(ps->isPlaying()) << "activation plays it";
  Frames(30);
  EXPECT_GT(ps->particleCount(), 0);
  Time::set_timeScale(0.0);
  Frames(60);
  EXPECT_TRUE(ps->isPlaying()) << "effects run on scaled time";
  Time::set_timeScale(1.0);
  // The 30 frames before the pause and these 31 come to just over the duration of 1 s. By then the
  // particles must be gone too.
  Frames(31);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);

  ps->loop = true;
  ps->Play();
  // 120 frames are two full durations, so the effect has had to start over.
  Frames(120);
  EXPECT_TRUE(ps->isPlaying()) << "a looping effect plays on";
  fx->SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  // Play on an inactive object is refused with a log entry; it is not kept for the next activation
  // here.
  ps->Play();
  EXPECT_TRUE(Logged("ParticleSystem on \"MyPartical\" is inactive or disabled"));
}

TEST_F(AnimationTest, AnimatorRecordsParametersByName) {
  auto* animator = object->AddComponent<Animator>();
  animator->SetTrigger("Open");
  animator->SetTrigger("Open");
  animator->SetBool("Driving", true);
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Gear", -1);
  EXPECT_TRUE(animator->GetTrigger("Open"));
  // Triggers are counted, so setting one twice before it is reset shows as 2.
  EXPECT_EQ(animator->TriggerCount("Open"), 2);
  animator->ResetTrigger("Open");
  EXPECT_FALSE(animator->GetTrigger("Open"));
  EXPECT_TRUE(animator->GetBool("Driving"));
  EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Gear"), -1);
  EXPECT_FALSE(animator->HasParameter("Close"));
  // A parameter that was never set reads as false; HasParameter tells that apart from one set to
  // false.
  EXPECT_FALSE(animator->GetBool("Close"));
  animator->set_enabled(false);
  EXPECT_FALSE(animator->isActiveAndEnabled());
}

}  // namespace
}  // namespace busway
