/*
 * Covers the life of a single tween: start, delay, loops, pause, completion, kill and the
 * callbacks on the way. Most tests tween a local float linearly, step frames of 1/60 s and compare
 * with a value worked out by hand. Handles are used after their tween has ended as well, because
 * they are expected to go inert then. Others change or destroy things while a tween is running.
 */
#include <gtest/gtest.h>

#include "tests/engine/tween/tween_fixture.h"

namespace busway {
namespace {
using testing::TweenTest;

TEST_F(TweenTest, ReachesItsEndExactlyAndCompletesOnce) {
  float value = 0.0f;
  int completed = 0, killed = 0;
  Tween t = Linear(&value, 10.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Frames(30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  Frames(30);
  // An exact comparison: the last step must land on the end value itself, not on a rounded
  // interpolation.
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1) << "auto-kill follows completion";
  EXPECT_FALSE(t.IsActive());
  Frames(30);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float value = 0.0f;
  Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  Frames(30);
  // OutQuad at one half is 1 - 0.5 * 0.5 = 0.75, where a linear default would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

struct LoopCase {
  LoopType type;
  int loops;
  int frames;
  float expected;
  bool stillActive;
};

// One loop is 1 s from 0 to 10. After 75 frames, a quarter into the second loop, Restart gives
// 2.5, Yoyo 10 - 2.5 = 7.5 and Incremental 10 + 2.5 = 12.5. At the end, an even Yoyo count lands
// on the start and an odd one on the end.
TEST_F(TweenTest, LoopsLandWhereTheirTypeSays) {
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 75, 2.5f, true},       {LoopType::Yoyo, 3, 75, 7.5f, true},
      {LoopType::Incremental, 3, 75, 12.5f, true},  {LoopType::Restart, 3, 180, 10.0f, false},
      {LoopType::Yoyo, 2, 120, 0.0f, false},        {LoopType::Yoyo, 3, 180, 10.0f, false},
      {LoopType::Incremental, 3, 180, 30.0f, false}, {LoopType::Restart, -1, 135, 2.5f, true},
      {LoopType::Incremental, -1, 600, 100.0f, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(int(c.type)) + " loops " + std::to_string(c.loops) + " frames " +
                 std::to_string(c.frames));
    float value = 0.0f;
    int completed = 0;
    Tween t = Linear(&value, 10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-3f);
    EXPECT_EQ(t.IsActive(), c.stillActive);
    EXPECT_EQ(completed, c.stillActive ? 0 : 1) << "OnComplete runs once, after the last loop";
    // The setter points at this pass's local float, so a tween still running must be gone before
    // the next pass.
    t.Kill();
  }
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreTakenWhenItEnds) {
  float value = 0.0f;
  int started = 0;
  Linear(&value, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++started; });
  // One frame short of the 0.5 s delay, so neither OnStart nor a write may have happened.
  Frames(29);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(value, 0.0f);
  value = 4.0f;  // moved by someone else during the delay
  Frames(1);
  EXPECT_EQ(started, 1);
  // The start is now 4, so halfway to 10 is 7. A start read at creation would give 5.
  Frames(30);
  EXPECT_NEAR(value, 7.0f, 1e-4f) << "halfway from where it was when the delay ended";
  Frames(60);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStands) {
  float scaled = 0.0f, unscaled = 0.0f, slow = 0.0f;
  Linear(&scaled, 1.0f, 1.0f);
  Linear(&unscaled, 1.0f, 1.0f).SetUpdate(true);
  Time::set_timeScale(0.0);
  Frames(60);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  // The scaled tween has stood still so far. Sixty frames at half speed are 0.5 s of game time, so
  // it and the new one both reach 0.5.
  Time::set_timeScale(0.5);
  Linear(&slow, 1.0f, 1.0f);
  Frames(60);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_NEAR(slow, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallWaitsOnItsTimeBase) {
  int realCalls = 0, gameCalls = 0;
  // Without the third argument a delayed call counts real time; passing false makes it count game
  // time.
  Tweens::DelayedCall(1.0f, [&] { ++realCalls; });
  Tweens::DelayedCall(1.0f, [&] { ++gameCalls; }, false);
  // Game time creeps instead of stopping: 60 frames add about a millionth of a second, far from
  // enough for the second call.
  Time::set_timeScale(1e-6);
  Frames(59);
  EXPECT_EQ(realCalls, 0);
  Frames(1);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);
  Time::set_timeScale(1.0);
  Frames(60);
  EXPECT_EQ(gameCalls, 1);
  EXPECT_EQ(realCalls, 1);
}

// Tweens step after Update in a frame. One made in Update must wait a frame, even with zero
// duration, or objects would see it move before its first full frame.
TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
  struct Starter : Component {
    float value = 0.0f;
    float seenAfterOneFrame = -1.0f;
    bool made = false;
    void Update() override {
      if (made) {
        if (seenAfterOneFrame < 0.0f) seenAfterOneFrame = value;
        return;
      }
      // Set before the tween is made, so later updates do not make another.
      made = true;
      Linear(&value, 1.0f, 0.0f);  // zero duration: completes in the next tween step
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Starter>();
  Frames(1);
  EXPECT_EQ(s->value, 0.0f) << "made in this frame's Update, so not yet moved";
  Frames(1);
  EXPECT_EQ(s->value, 1.0f);
}

TEST_F(TweenTest, BadDurationsAndLoopCountsAreClampedWithAWarning) {
  float value = 0.0f;
  int completed = 0;
  // A duration of 0 completes in the first step. That it does complete also shows that -5 was not
  // taken as endless.
  Tween t = Linear(&value, 3.0f, -2.0f).SetLoops(-5).OnComplete([&] { ++completed; });
  EXPECT_TRUE(Logged("duration -2.000000 clamped to 0"));
  EXPECT_TRUE(Logged("loop count -5 is below -1"));
  Frames(1);
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  float a1 = 0, a2 = 0, b1 = 0;
  int aCompleted = 0;
  Linear(&a1, 10.0f, 1.0f, a).OnComplete([&] { ++aCompleted; });
  Linear(&a2, 10.0f, 1.0f, a);
  Linear(&b1, 10.0f, 1.0f, b);
  Frames(30);
  // The count covers tweens of this target only; b's runs on to its end. A plain kill leaves the
  // values at 5 and skips OnComplete.
  EXPECT_EQ(Tweens::Kill(a), 2);
  Frames(30);
  EXPECT_NEAR(a1, 5.0f, 1e-4f);
  EXPECT_NEAR(a2, 5.0f, 1e-4f);
  EXPECT_EQ(b1, 10.0f);
  EXPECT_EQ(aCompleted, 0);

  float c = 0;
  Linear(&c, 10.0f, 1.0f, a).OnComplete([&] { ++aCompleted; });
  // Six frames take the value to about 1, so a result of 10 can only come from the jump.
  Frames(6);
  EXPECT_EQ(Tweens::Kill(a, true), 1);
  EXPECT_EQ(c, 10.0f) << "killing with complete jumps to the end";
  EXPECT_EQ(aCompleted, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenQuietly) {
  auto* o = GameObject::Create("Mover");
  float value = 0.0f;
  int writesAfterDeath = 0, callbacks = 0;
  bool dead = false;
  Tween t = Tweens::To<float>([&] { return value; },
                              [&](float v) {
                                if (dead) ++writesAfterDeath;
                                value = v;
                              },
                              10.0f, 1.0f, o)
                .OnComplete([&] { ++callbacks; })
                .OnKill([&] { ++callbacks; });
  Frames(30);
  Destroy(o);
  // Destruction takes effect at the end of a frame, so a write in this one is still allowed. The
  // flag is raised afterwards.
  Frames(1);
  dead = true;
  Frames(60);
  EXPECT_EQ(writesAfterDeath, 0);
  // Unlike a plain Kill, losing the target runs neither OnComplete nor OnKill.
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StaleHandlesDoNothing) {
  float value = 0.0f, other = 0.0f;
  Tween t = Linear(&value, 1.0f, 0.1f);
  Frames(10);
  ASSERT_FALSE(t.IsActive());
  // If the slot is reused, old and new handle name the same place, and only a further check in the
  // handle keeps them apart.
  Tween fresh = Linear(&other, 1.0f, 1.0f);  // may reuse the old slot
  t.Pause();
  t.Kill();
  t.SetLoops(3).SetDelay(1).OnComplete([] { FAIL() << "stale handle reached a live tween"; });
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(60);
  EXPECT_EQ(other, 1.0f);

  Tween old = Linear(&value, 5.0f, 1.0f);
  // A reset starts the tween storage afresh, so a new tween could otherwise look like the old one.
  World::Reset();
  EmptyScene();
  Tween next = Linear(&other, 0.0f, 1.0f);
  EXPECT_FALSE(old.IsActive()) << "a handle from before a reset never matches a new tween";
  EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenTest, PausePlayRestartAndKeptTweens) {
  float value = 0.0f;
  int completed = 0;
  Tween t = Linear(&value, 10.0f, 1.0f).SetAutoKill(false).OnComplete([&] { ++completed; });
  Frames(30);
  t.Pause();
  Frames(30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(30);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(t.IsActive()) << "auto-kill off keeps it";
  EXPECT_FALSE(t.IsPlaying());
  // Writes the start value at once, before any frame has run, and sets a paused, finished tween
  // going again.
  t.Restart();
  EXPECT_EQ(value, 0.0f);
  Frames(60);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 2);
  // Elapsed time counts from the restart: 1 s, not the sum of both runs.
  EXPECT_NEAR(t.Elapsed(), 1.0f, 1e-5f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  float value = 0.0f;
  int completed = 0;
  // Complete skips what is left of the 3 s delay and both loops: two increments of 10 end at 20.
  Tween t = Linear(&value, 10.0f, 5.0f).SetLoops(2, LoopType::Incremental).SetDelay(3).OnComplete([&] { ++completed; });
  Frames(1);
  t.Complete();
  EXPECT_EQ(value, 20.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Tween endless = Linear(&value, 1.0f, 1.0f).SetLoops(-1);
  endless.Complete();
  EXPECT_TRUE(Logged("loops forever cannot be completed"));
  EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  float value = 4.0f;
  // The end of 3 is added to the start of 4, giving 7.
  Linear(&value, 3.0f, 1.0f).SetRelative();
  Frames(60);
  EXPECT_EQ(value, 7.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweensMidStep) {
  float a = 0, b = 0, c = 0;
  // Declared before it is assigned, so that the callback can capture the handle it will later
  // hold.
  Tween self;
  // Each frame adds about 0.17, so a kill from inside the step stops the value just past 2. A late
  // kill would pass 2.5.
  self = Linear(&a, 10.0f, 1.0f).OnUpdate([&] {
    if (a > 2.0f) self.Kill();
  });
  Linear(&b, 1.0f, 0.5f).OnComplete([&] { Linear(&c, 1.0f, 0.5f); });
  Tween restarter;
  int loopsByHand = 0;
  float d = 0;
  restarter = Linear(&d, 1.0f, 0.25f).OnComplete([&] {
    // The first two completions restart the tween. The third does not, and auto-kill then takes
    // it, which leaves no active tween at the end.
    if (++loopsByHand < 3) restarter.Restart();
  });
  Frames(120);
  EXPECT_GT(a, 2.0f);
  EXPECT_LT(a, 2.5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(loopsByHand, 3) << "restarting from OnComplete keeps the tween alive";
  EXPECT_FALSE(restarter.IsActive());
  EXPECT_EQ(World::Get().System<TweenSystem>().ActiveCount(), 0u);
}

// A tween running mid-way skips its checks frame to frame; every change made
// through its handle must still land in the very next frame.
TEST_F(TweenTest, ChangesToARunningTweenTakeEffectInTheNextFrame) {
  float paused = 0, watched = 0, extended = 0, retargeted = 0;
  Tween p = Linear(&paused, 10.0f, 1.0f);
  Tween w = Linear(&watched, 10.0f, 1.0f);
  Tween e = Linear(&extended, 10.0f, 0.5f);
  auto* o = GameObject::Create("Late target");
  Tween r = Linear(&retargeted, 10.0f, 1.0f);
  // A quarter of a second in, each tween is in mid-run, and each then gets a different change.
  Frames(15);
  p.Pause();
  int updates = 0;
  w.OnUpdate([&] { ++updates; });
  e.SetLoops(2, LoopType::Yoyo);
  r.SetTarget(o);
  Destroy(o);
  const float pausedAt = paused;
  Frames(1);  // the target goes at the end of this frame
  EXPECT_EQ(paused, pausedAt);
  EXPECT_EQ(updates, 1);
  // Read after the frame in which the target went, as that frame may still have written.
  const float retargetedAt = retargeted;
  // Now 0.75 s in: the yoyo turned at 0.5 s and has come a quarter second back, from 10 to 5.
  Frames(29);
  EXPECT_EQ(retargeted, retargetedAt) << "a target given late still ends the tween quietly";
  EXPECT_FALSE(r.IsActive());
  EXPECT_TRUE(e.IsActive()) << "the added loop moved its end";
  EXPECT_NEAR(extended, 5.0f, 1e-4f) << "halfway back in the yoyo";
  // It was paused at 0.25 s, so the 45 frames left bring it exactly to its end.
  p.Play();
  Frames(45);
  EXPECT_EQ(paused, 10.0f);
  EXPECT_EQ(extended, 0.0f);
  EXPECT_FALSE(e.IsActive());
}

TEST_F(TweenTest, SettersTooBigToKeepInlineStillWrite) {
  struct Big {
    float weights[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  };
  float value = 0.0f;
  Big big;
  std::string owned = "not trivially copyable";
  // The captured array is large and the string below needs its copy constructor. Both are read in
  // the setters, so a capture copied badly or dropped changes the result: a lost string would
  // write -1.
  Tweens::To<float>([&] { return value; }, [&value, big](float v) { value = v * big.weights[7]; }, 4.0f, 1.0f)
      .SetEase(Ease::Linear);
  float other = 0.0f;
  Tweens::To<float>([&] { return other; }, [&other, owned](float v) { other = owned.empty() ? -1.0f : v; }, 2.0f,
                    1.0f)
      .SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(value, 2.0f, 1e-4f);
  EXPECT_NEAR(other, 1.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(value, 4.0f);
  EXPECT_EQ(other, 2.0f);
}

TEST_F(TweenTest, KillAllRunsOnKillOfEveryTween) {
  float x = 0, y = 0;
  int killed = 0;
  Linear(&x, 1.0f, 1.0f).OnKill([&] { ++killed; });
  Linear(&y, 1.0f, 1.0f).SetLoops(-1).OnKill([&] { ++killed; });
  EXPECT_EQ(Tweens::KillAll(), 2);
  EXPECT_EQ(killed, 2);
  Frames(60);
  // No frame ran before the kill, so nothing was ever written.
  EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenTest, VectorAndColourValuesTweenComponentWise) {
  // A local type of four floats, to show that values need not be engine types.
  struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
  };
  Vector3 v{};
  Rgba colour{};
  Tweens::To<Vector3>([&] { return v; }, [&](const Vector3& n) { v = n; }, Vector3{2, 4, -6}, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To<Rgba>([&] { return colour; }, [&](const Rgba& n) { colour = n; }, Rgba{1, 0.5f, 0.25f, 1}, 1.0f)
      .SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.z, -3.0f, 1e-4f);
  EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace busway
