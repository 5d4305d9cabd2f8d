/*
 * Checks when and in what order the coroutines started on a component resume, and what stopping
 * them does. Host's routines append a label to `steps` at each point they pass, and the tests
 * compare that list with the expected order. Time moves either through Frames and RunFor, which
 * run the engine, or through RoutineScheduler::Step with clock values chosen by the test. A
 * started routine runs to its first wait at once, so labels can appear before any time has passed.
 * RunningCount and IsRunning show whether ended or stopped routines are still held.
 */
#include <gtest/gtest.h>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

struct Host : Component {
  std::vector<std::string> steps;
  Routine Scaled(double s) {
    steps.push_back("begin");
    co_await WaitForSeconds{s};
    steps.push_back("scaled");
  }
  Routine Realtime(double s) {
    co_await WaitForSecondsRealtime{s};
    steps.push_back("real");
  }
  Routine Frames() {
    co_await NextFrame{};
    steps.push_back("frame1");
    co_await NextFrame{};
    steps.push_back("frame2");
  }
  // The lambda copies the pointer, not the bool, so it sees later changes; the bool must outlive
  // the wait.
  Routine Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    steps.push_back("until");
  }
  // Taken by value, so the coroutine frame owns a share of the operation for as long as it waits.
  Routine Awaits(std::shared_ptr<AsyncOperation> op) {
    co_await op;
    steps.push_back("async");
  }
  // Stopping does not cut the running code short. The routine goes on to its next co_await and is
  // not resumed from there.
  Routine StopsItself() {
    steps.push_back("before");
    StopAllCoroutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
  // The label is passed by value because it is used after the wait: the frame keeps its own copy,
  // where a reference to the caller's string could dangle.
  Routine Labelled(double s, std::string label) {
    co_await WaitForSeconds{s};
    steps.push_back(std::move(label));
  }
  Routine Child() {
    co_await WaitForSeconds{0.5};
    steps.push_back("child");
  }
  Routine Parent() {
    RoutineHandle child = StartCoroutine(Child());
    co_await WaitForRoutine{child};
    steps.push_back("parent");
  }
  // Stops `victim` once its wait is over, then starts a routine that may take
  // the victim's slot and waits as long again.
  RoutineHandle victim;
  // Started before the victim with the same wait, it resumes first on the tie, so the victim is
  // stopped when its own wait is already due.
  Routine StopsVictim(double s) {
    co_await WaitForSeconds{s};
    steps.push_back("stopper");
    StopCoroutine(victim);
    StartCoroutine(Labelled(s, "newcomer"));
  }
  Routine StopsAllFromInside() {
    steps.push_back("inner");
    StopAllCoroutines();  // the outer routine is still on the stack
    co_await NextFrame{};
    steps.push_back("inner again");
  }
  // StartCoroutine runs the inner routine within this call, so the inner StopAllCoroutines happens
  // while this routine is still executing. It can add one more label, then ends at its wait.
  Routine StartsInner() {
    steps.push_back("outer");
    StartCoroutine(StopsAllFromInside());
    steps.push_back("outer goes on to its wait");
    co_await NextFrame{};
    steps.push_back("outer again");
  }
  // Notes in `steps` when its frame is destroyed, with the locals.
  struct Goodbye {
    std::vector<std::string>* steps;
    std::string label;
    ~Goodbye() { steps->push_back(label + " gone"); }
  };
  // `goodbye` lives in the coroutine frame, so its label appears both when the routine finishes
  // and when it is stopped during the wait. Zero or less takes the NextFrame branch, which lets
  // one routine cover both kinds of wait.
  Routine Waits(double s, std::string label) {
    Goodbye goodbye{&steps, label};
    if (s > 0.0) {
      co_await WaitForSeconds{s};
    } else {
      co_await NextFrame{};
    }
    steps.push_back(std::move(label));
  }
  // The note follows the stop call, so its place relative to the victim's "gone" label shows
  // whether the victim's frame was destroyed inside that call or after it.
  Routine StopsVictimAndNotes(double s) {
    co_await WaitForSeconds{s};
    StopCoroutine(victim);
    steps.push_back("stopped it");
  }
  // 1/120 s is half of the 1/60 s steps used by the tests, so the first wait is over at the next
  // step and the second one spans many.
  Routine TicksThenWaitsLonger(int id) {
    co_await WaitForSeconds{1.0 / 120.0};
    steps.push_back(std::to_string(id));
    co_await WaitForSeconds{0.5};
    steps.push_back(std::to_string(id) + " late");
  }
  // The newcomer is started before this routine makes its next wait, so the newcomer's wait is the
  // earlier of the two and resumes first from then on. It gets one tick fewer, so both end on the
  // same step.
  Routine TicksThenStarts(int id, int times, int newcomer) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds{1.0 / 120.0};
      steps.push_back(std::to_string(id));
      if (i == 0) StartCoroutine(Ticks(newcomer, times - 1));
    }
  }
  Routine Ticks(int id, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds{1.0 / 120.0};
      steps.push_back(std::to_string(id));
    }
  }
};

class RoutinesTest : public testing::EngineTest {
 protected:
  // The base set-up comes first because the scene and the host object are created in the engine it
  // prepares.
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(RoutinesTest, RunsToFirstWaitAtOnceThenWaitsScaledTime) {
  host->StartCoroutine(host->Scaled(1.0));
  EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
  RunFor(0.9);
  EXPECT_EQ(host->steps.size(), 1u);
  RunFor(0.2);
  EXPECT_EQ(host->steps.back(), "scaled");
}

TEST_F(RoutinesTest, RealTimeWaitsRunAtTimeScaleZeroWhileScaledWaitsStand) {
  Time::set_timeScale(0.0);
  host->StartCoroutine(host->Scaled(0.5));
  host->StartCoroutine(host->Realtime(0.5));
  RunFor(1.0);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "real"}));
  // No scaled time passed at scale zero, so the whole 0.5 s wait is still to run; 0.6 s covers it.
  Time::set_timeScale(1.0);
  RunFor(0.6);
  EXPECT_EQ(host->steps.back(), "scaled");
}

TEST_F(RoutinesTest, NextFrameWaitUntilAndAsync) {
  bool flag = false;
  auto op = std::make_shared<AsyncOperation>();
  host->StartCoroutine(host->Frames());
  host->StartCoroutine(host->Until(&flag));
  host->StartCoroutine(host->Awaits(op));
  Frames(1);
  EXPECT_EQ(host->steps, std::vector<std::string>{"frame1"});
  flag = true;
  op->Complete();
  Frames(1);
  // The order is not that of starting: Awaits was started last, yet its label comes before the
  // second frame label, and the predicate's comes last.
  EXPECT_EQ(host->steps, (std::vector<std::string>{"frame1", "async", "frame2", "until"}));
}

TEST_F(RoutinesTest, DeactivationAndDestructionEndRoutinesButDisablingDoesNot) {
  host->StartCoroutine(host->Realtime(0.1));
  host->set_enabled(false);
  RunFor(0.2);
  EXPECT_EQ(host->steps, std::vector<std::string>{"real"}) << "a disabled component's routines go on";

  host->set_enabled(true);
  host->StartCoroutine(host->Realtime(0.1));
  // Switched off and on again with no time between: the routine must be gone for good, not merely
  // paused. The one label counted below is from the first part of the test.
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  RunFor(0.2);
  EXPECT_EQ(host->steps.size(), 1u) << "deactivation stopped it";
  EXPECT_EQ(World::Get().routines().RunningCount(), 0u);

  host->StartCoroutine(host->Realtime(0.1));
  // From here only the scheduler is asked, because `host` belongs to the destroyed object.
  Destroy(host->gameObject());
  RunFor(0.2);
  EXPECT_EQ(World::Get().routines().RunningCount(), 0u);
}

TEST_F(RoutinesTest, StoppingItselfAndAwaitingAnotherRoutine) {
  host->StartCoroutine(host->StopsItself());
  Frames(2);
  EXPECT_EQ(host->steps, std::vector<std::string>{"before"});
  host->steps.clear();
  host->StartCoroutine(host->Parent());
  RunFor(0.6);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutinesTest, StartingOnAnInactiveObjectIsRefused) {
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(host->Realtime(0.1)).valid());
  EXPECT_TRUE(Logged("inactive"));
}

TEST_F(RoutinesTest, OddDurationsWaitOneFrame) {
  // A due time computed from NaN would compare false with every clock value and never come, so it
  // needs the same one-frame treatment as zero and negative waits.
  for (double d : {0.0, -3.0, double(NAN)}) {
    host->steps.clear();
    host->StartCoroutine(host->Scaled(d));
    Frames(1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "scaled"})) << d;
  }
}

TEST_F(RoutinesTest, TimedWaitsResumeByDueTimeFirstComeFirstOnTies) {
  // Near and far waits (beyond a few seconds), ties, and one step that passes
  // them all at once as well as frames that pass them one by one.
  const std::vector<std::pair<double, std::string>> waits = {
      {5.0, "5a"}, {0.5, "0.5a"}, {3.99, "3.99"}, {0.5, "0.5b"},
      {30.0, "30"}, {0.02, "0.02"}, {5.0, "5b"},  {4.01, "4.01"}};
  // Sorted by duration, with equal ones in starting order: "0.5a" before "0.5b", and "5a" before
  // "5b" although longer and shorter waits were started between them.
  const std::vector<std::string> expected = {"0.02", "0.5a", "0.5b", "3.99", "4.01", "5a", "5b", "30"};
  for (bool oneStep : {true, false}) {
    host->steps.clear();
    for (auto& [seconds, label] : waits) host->StartCoroutine(host->Labelled(seconds, label));
    if (oneStep) {
      // One step of 31 s passes even the 30 s wait, so the order must come from the due times and
      // not from separate frames.
      World::Get().routines().Step(Time::time() + 31.0, Time::unscaledTime() + 31.0);
      // The clock catches up with the step taken by hand.
      RunFor(31.0);
    } else {
      RunFor(31.0);
    }
    EXPECT_EQ(host->steps, expected) << (oneStep ? "one step" : "frame by frame");
  }
}

TEST_F(RoutinesTest, ARoutineStoppedDuringAWalkIsSkippedAndItsSlotsNextRoutineWaitsItsTurn) {
  host->StartCoroutine(host->StopsVictim(0.5));
  host->victim = host->StartCoroutine(host->Labelled(0.5, "victim"));
  RunFor(0.6);
  EXPECT_EQ(host->steps, std::vector<std::string>{"stopper"}) << "the victim's record was due in the same walk";
  // The newcomer's wait began when the stopper resumed at about 0.5 s, so it is due near 1.0 s:
  // after the first run of 0.6 s and within the second.
  RunFor(0.6);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"stopper", "newcomer"}));
  EXPECT_EQ(World::Get().routines().RunningCount(), 0u);
}

TEST_F(RoutinesTest, StoppingRoutinesThatAreOnTheStackEndsThemAtTheirNextWait) {
  host->StartCoroutine(host->StartsInner());
  EXPECT_EQ(host->steps, (std::vector<std::string>{"outer", "inner", "outer goes on to its wait"}));
  // Both routines already count as ended, although the outer one went on to add a label after the
  // stop.
  EXPECT_EQ(World::Get().routines().RunningCount(), 0u);
  Frames(2);
  EXPECT_EQ(host->steps.size(), 3u);
}

TEST_F(RoutinesTest, AStoppedWaitNeverResumesEvenWhenANewRoutineTakesItsPlaceAtOnce) {
  // Stopped from outside any routine, then a routine of the same kind (the
  // same frame size) started at once with the same wait: only the newcomer
  // resumes, once. Next frame, near, and beyond the wheel's reach.
  for (double s : {0.0, 0.5, 10.0}) {
    host->steps.clear();
    RoutineHandle victim = host->StartCoroutine(host->Waits(s, "victim"));
    host->StopCoroutine(victim);
    EXPECT_EQ(host->steps, std::vector<std::string>{"victim gone"}) << s << ": its locals go at once";
    host->StartCoroutine(host->Waits(s, "newcomer"));
    RunFor(s + 0.1);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"victim gone", "newcomer", "newcomer gone"})) << s;
    EXPECT_EQ(World::Get().routines().RunningCount(), 0u) << s;
  }
}

TEST_F(RoutinesTest, ARoutineStoppedByAnotherEndsBeforeTheStepReturns) {
  host->StartCoroutine(host->StopsVictimAndNotes(0.5));
  host->victim = host->StartCoroutine(host->Waits(10.0, "victim"));
  // The victim's own wait would last 10 s, so by 0.55 s only the stop can have ended it. Its
  // locals go after the stopper's note, yet before the run returns.
  RunFor(0.55);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"stopped it", "victim gone"}));
  EXPECT_FALSE(World::Get().routines().IsRunning(host->victim));
  EXPECT_EQ(World::Get().routines().RunningCount(), 0u);
}

TEST_F(RoutinesTest, AWaitMadeAfterTheClockWasSetBackIsNotLost) {
  // Exact binary times: the second wait is due at the very time the first was.
  RoutineScheduler& s = World::Get().routines();
  s.Step(8.0, 8.0);
  // Due at 8 + 1 = 9, so the step to 10 resumes it. The second wait is made at 8.5 and is due at
  // 8.5 + 0.5 = 9 too, a time the cursor has already passed.
  host->StartCoroutine(host->Labelled(1.0, "first"));
  s.Step(10.0, 10.0);
  s.Step(8.5, 8.5);  // set back: the wheel's cursor stays at 10
  host->StartCoroutine(host->Labelled(0.5, "second"));
  s.Step(9.0, 9.0);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutinesTest, ManyRoutinesWakingEveryStepKeepTheirOrder) {
  // Enough for the due list and the bucket to outgrow a page of records and
  // trade their storage every step.
  constexpr int kRoutines = 600, kTimes = 3;
  for (int id = 0; id < kRoutines; ++id) host->StartCoroutine(host->Ticks(id, kTimes));
  RoutineScheduler& s = World::Get().routines();
  double t = Time::time();
  for (int step = 0; step < kTimes; ++step) {
    host->steps.clear();
    // Each step of 1/60 s is longer than the 1/120 s wait, so every routine ticks exactly once per
    // step, and all are finished after kTimes steps.
    t += 1.0 / 60.0;
    s.Step(t, t);
    ASSERT_EQ(host->steps.size(), size_t(kRoutines)) << "step " << step;
    for (int id = 0; id < kRoutines; ++id) ASSERT_EQ(host->steps[id], std::to_string(id)) << "step " << step;
  }
  EXPECT_EQ(s.RunningCount(), 0u);
}

TEST_F(RoutinesTest, RoutinesWakingEveryStepKeepTheirOrderAsSomeEndOrWaitLongerOrStartOthers) {
  // 0 and 4 tick three times, 1 once, 3 switches to a longer wait after its
  // first tick; 2 starts 9 on its first tick, whose wait falls between 2's
  // and those made before it.
  host->StartCoroutine(host->Ticks(0, 3));
  host->StartCoroutine(host->Ticks(1, 1));
  host->StartCoroutine(host->TicksThenStarts(2, 3, 9));
  host->StartCoroutine(host->TicksThenWaitsLonger(3));
  host->StartCoroutine(host->Ticks(4, 3));
  RoutineScheduler& s = World::Get().routines();
  // In the second step 1 has ended, 3 is in its long wait, and 9 comes ahead of 2, which started
  // it. The third step gives the last ticks, and nothing is due in the fourth.
  const std::vector<std::vector<std::string>> expected = {
      {"0", "1", "2", "3", "4"}, {"0", "9", "2", "4"}, {"0", "9", "2", "4"}, {}};
  double t = Time::time();
  for (const auto& step : expected) {
    host->steps.clear();
    t += 1.0 / 60.0;
    s.Step(t, t);
    EXPECT_EQ(host->steps, step);
  }
  host->steps.clear();
  // The long wait of 3 began at the first step. Three more steps have passed since, so half a
  // second from now is beyond its due time.
  s.Step(t + 0.5, t + 0.5);
  EXPECT_EQ(host->steps, std::vector<std::string>{"3 late"});
  EXPECT_EQ(s.RunningCount(), 0u);
}

TEST_F(RoutinesTest, AnInfiniteWaitNeverResumesButCanBeStopped) {
  // Unlike NaN, infinity is kept as a real wait: no clock value reaches it, so the routine stays
  // in the running state until it is stopped.
  RoutineHandle h = host->StartCoroutine(host->Scaled(double(INFINITY)));
  RunFor(10.0);
  EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
  EXPECT_TRUE(World::Get().routines().IsRunning(h));
  host->StopCoroutine(h);
  EXPECT_FALSE(World::Get().routines().IsRunning(h));
}

}  // namespace
}  // namespace busway
