/*
 * Plays sequences frame by frame and reads the floats their tweens write. Tweens are built first
 * and handed to the sequence, which from then on decides when they run, loop and die. The expected
 * numbers follow from linear easing and 60 frames to the second.
 */
#include <gtest/gtest.h>

#include "tests/engine/tween/tween_fixture.h"

namespace busway {
namespace {
using testing::TweenTest;

class SequenceTest : public TweenTest {
 protected:
  float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, AppendPlaysInOrderAndJoinRunsAlongside) {
  int completed = 0;
  Sequence s = Tweens::Sequence();
  // Join shares the start of the tween appended before it, so a and b fill 0 to 1 s and c fills 1
  // to 2 s. The length is 2 s, not 3.
  s.Append(Linear(&a, 10.0f, 1.0f)).Join(Linear(&b, 10.0f, 1.0f)).Append(Linear(&c, 10.0f, 1.0f));
  s.OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Frames(30);
  EXPECT_NEAR(a, 5.0f, 1e-4f);
  EXPECT_NEAR(b, 5.0f, 1e-4f);
  EXPECT_EQ(c, 0.0f);
  Frames(60);
  EXPECT_EQ(a, 10.0f);
  EXPECT_NEAR(c, 5.0f, 1e-4f);
  EXPECT_EQ(completed, 0);
  Frames(30);
  EXPECT_EQ(c, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsInsertsAndDelaysPlaceTweensInTime) {
  Sequence s = Tweens::Sequence();
  // a takes 0 to 1 s, the gap 1 to 2 s, and b moves from 2.5 to 3.5 s after its delay. The insert
  // puts c at 0.5 to 1.5 s without lengthening the whole.
  s.Append(Linear(&a, 10.0f, 1.0f)).AppendInterval(1.0f).Append(Linear(&b, 10.0f, 1.0f).SetDelay(0.5f));
  s.Insert(0.5f, Linear(&c, 10.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  Frames(60);
  EXPECT_NEAR(c, 5.0f, 1e-4f);
  Frames(90);  // 2.5 s: b's place is 2 s plus its own 0.5 s delay
  EXPECT_NEAR(b, 0.0f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(b, 5.0f, 1e-4f);
}

TEST_F(SequenceTest, LaterTweensOfOneValueStartWhereTheEarlierEnded) {
  Sequence s = Tweens::Sequence();
  // The second start is read at its turn: it runs from 10 to 20, so 1.5 s gives 15.
  s.Append(Linear(&a, 10.0f, 1.0f)).Append(Linear(&a, 20.0f, 1.0f));
  Frames(30);
  EXPECT_NEAR(a, 5.0f, 1e-4f) << "the second tween must not touch the value before its turn";
  Frames(60);
  EXPECT_NEAR(a, 15.0f, 1e-4f);
}

TEST_F(SequenceTest, CallbacksRunAtTheirPlaceOnEveryLoop) {
  std::vector<std::string> order;
  int started = 0, completed = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { order.push_back("begin"); })
      .Append(Linear(&a, 1.0f, 1.0f).OnStart([&] { order.push_back("a-start"); }).OnComplete([&] {
        order.push_back("a-done");
      }))
      .AppendCallback([&] { order.push_back("end"); });
  s.SetLoops(2).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
  // Just over the 2 s that two loops take, so a third round would show up in the list.
  Frames(130);
  // OnStart of the nested tween runs in the first loop only, while its OnComplete and the
  // callbacks repeat.
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "a-start", "a-done", "end", "begin", "a-done", "end"}));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, RestartLoopsRewindAndYoyoLoopsPlayBack) {
  Sequence restart = Tweens::Sequence();
  restart.Append(Linear(&a, 10.0f, 1.0f)).Append(Linear(&b, 10.0f, 1.0f));
  restart.SetLoops(-1);
  Sequence yoyo = Tweens::Sequence();
  yoyo.Append(Linear(&c, 10.0f, 1.0f)).AppendInterval(1.0f);
  yoyo.SetLoops(2, LoopType::Yoyo);
  // Both sequences last 2 s a loop. The first is 0.5 s into its second loop; the second runs
  // backwards and stands at 1.5 s, inside the interval.
  Frames(150);  // 2.5 s
  EXPECT_NEAR(a, 5.0f, 1e-4f);
  EXPECT_EQ(b, 0.0f) << "a new loop puts every tween back at its start";
  EXPECT_NEAR(c, 10.0f, 1e-4f) << "yoyo: 0.5 s into the way back is still the interval";
  Frames(60);  // 3.5 s
  EXPECT_NEAR(c, 5.0f, 1e-4f);
  Frames(30);
  EXPECT_EQ(c, 0.0f);
  EXPECT_FALSE(yoyo.IsActive());
  EXPECT_TRUE(restart.IsActive());
}

TEST_F(SequenceTest, UnscaledSequencesDriveTheirTweensOnRealTime) {
  Sequence s = Tweens::Sequence();
  s.Append(Linear(&a, 10.0f, 1.0f));
  // Set on the sequence alone: the nested tween has no setting of its own and still moves at time
  // scale 0.
  s.SetUpdate(true);
  Time::set_timeScale(0.0);
  Frames(60);
  EXPECT_EQ(a, 10.0f);
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
  // An endless tween would leave the sequence without an end. It is taken in with a logged
  // complaint, and the sequence still finishes within 60 frames.
  Tween inner = Linear(&a, 10.0f, 1.0f).SetLoops(-1);
  Sequence s = Tweens::Sequence();
  s.Append(inner);
  EXPECT_TRUE(Logged("cannot loop forever"));
  inner.Kill();
  EXPECT_TRUE(Logged("Kill of a tween inside a sequence is ignored"));
  EXPECT_TRUE(inner.IsActive());
  Sequence other = Tweens::Sequence();
  other.Append(inner);
  EXPECT_TRUE(Logged("only a new tween that is in no sequence"));
  Frames(60);
  EXPECT_EQ(a, 10.0f);
  EXPECT_FALSE(inner.IsActive()) << "killed with its sequence";
  Sequence late = Tweens::Sequence();
  late.AppendInterval(5.0f);
  // One frame is enough to start the sequence, after which its length stays at 5 s.
  Frames(1);
  late.Append(Linear(&b, 1.0f, 1.0f));
  EXPECT_TRUE(Logged("after the sequence started is ignored"));
  EXPECT_FLOAT_EQ(late.Duration(), 5.0f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweens) {
  Tween inner = Linear(&a, 10.0f, 1.0f);
  Sequence s = Tweens::Sequence();
  s.Append(inner).SetTarget(GameObject::Create("Owner"));
  Frames(30);
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  Frames(30);
  // A kill does not complete: the value stays where half a second left it.
  EXPECT_NEAR(a, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace busway
