/*
 * Tests the path of a load request, from the call through the network's latency to the completion.
 * A test starts one or more loads with StartInterstitial, advances the engine clock past the
 * latency set in the fixture, and reads the shared Outcome. The same pattern covers error codes,
 * one-time overrides of a unit's answer, the request history, calls made from other threads,
 * start-up of the network and a reset of the world. Completions run on the network's thread, so
 * results must not be read before the clock has reached the latency.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "tests/sdk/ads/ads_fixture.h"

namespace busway {
namespace {
using testing::AdsTest;

// The fields are plain and written on the network's thread. Read them only after a RunFor that
// reaches the latency, because that frame waits for the completion.
struct Outcome {
  std::shared_ptr<InterstitialAd> ad;
  std::optional<AdError> error;
  bool done = false;
  bool onMainThread = false;
};

std::shared_ptr<Outcome> StartInterstitial(const std::string& unit, AdRequest request = {}) {
  // Shared with the completion, so the Outcome stays alive even if the test lets go of it before
  // the load answers.
  auto out = std::make_shared<Outcome>();
  InterstitialAd::Load(unit, std::move(request), [out](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
    out->ad = ad;
    out->error = e;
    out->onMainThread = MainThread::IsMainThread();
    out->done = true;
  });
  return out;
}

TEST_F(AdsTest, LoadCompletesOnTheNetworkThreadAfterItsLatencyAndNotBefore) {
  auto load = StartInterstitial("fast");
  RunFor(0.48);
  EXPECT_FALSE(load->done) << "0.5 s latency on the engine clock";
  RunFor(0.04);
  ASSERT_TRUE(load->done) << "the frame that reaches the latency waits for the completion";
  EXPECT_FALSE(load->onMainThread);
  ASSERT_NE(load->ad, nullptr);
  EXPECT_FALSE(load->error);
  EXPECT_EQ(load->ad->adUnitId(), "fast");
  EXPECT_EQ(load->ad->kind(), AdKind::Interstitial);
  EXPECT_TRUE(load->ad->CanShow());
  // The load finished at about 0.50 s and the clock now stands at about 0.52 s, so 0.02 is taken
  // off and 0.03 allowed for frame steps.
  EXPECT_NEAR(load->ad->loadedAt(), Time::realtimeSinceStartup() - 0.02, 0.03);
}

TEST_F(AdsTest, FailedLoadsCarryTheNetworksErrorCodes) {
  struct Case {
    const char* unit;
    // The first four units get their codes from the fixture's outcomes. The empty id and the one
    // with a space are not listed there; they are refused as malformed, with the same code 1 as
    // "bad".
    int code;
  } cases[] = {{"empty", 3}, {"flaky", 2}, {"bad", 1}, {"broken", 0}, {"", 1}, {"has space", 1}};
  std::vector<std::shared_ptr<Outcome>> loads;
  for (const Case& c : cases) loads.push_back(StartInterstitial(c.unit));
  // Longer than the 0.2 s of the failing units but shorter than the 1.0 s default, so refused ids
  // must not wait for the default latency.
  RunFor(0.25);
  for (size_t i = 0; i < loads.size(); ++i) {
    SCOPED_TRACE(cases[i].unit);
    ASSERT_TRUE(loads[i]->done);
    EXPECT_EQ(loads[i]->ad, nullptr);
    ASSERT_TRUE(loads[i]->error);
    EXPECT_EQ(loads[i]->error->code, cases[i].code);
    EXPECT_FALSE(loads[i]->error->message.empty());
  }
  EXPECT_TRUE(Logged("invalid unit id"));
}

TEST_F(AdsTest, OverrideAnswersOnlyTheNextLoadOfItsUnit) {
  net().OverrideNextLoad("fast", LoadOutcome::NoFill);
  net().OverrideNextLoad("empty", LoadOutcome::Fill);
  auto first = StartInterstitial("fast");
  auto other = StartInterstitial("empty");
  auto untouched = StartInterstitial("coins");
  RunFor(0.6);
  ASSERT_TRUE(first->error);
  EXPECT_EQ(first->error->code, 3);
  EXPECT_NE(other->ad, nullptr) << "an override can also make a failing unit fill";
  EXPECT_NE(untouched->ad, nullptr);
  // Both overrides were used up by the first loads, so each unit is back to its fixture outcome:
  // "fast" fills and "empty" fails with 3.
  auto second = StartInterstitial("fast");
  auto otherAgain = StartInterstitial("empty");
  RunFor(0.6);
  EXPECT_NE(second->ad, nullptr);
  ASSERT_TRUE(otherAgain->error);
  EXPECT_EQ(otherAgain->error->code, 3);
}

TEST_F(AdsTest, WildcardOverrideAnswersTheNextLoadOfEveryUnit) {
  // The wildcard is spent per unit, not once overall: "fast" and "coins" each fail one time, and a
  // second "fast" load started in the same moment already fills.
  net().OverrideNextLoad("*", LoadOutcome::NetworkError);
  auto a = StartInterstitial("fast");
  auto b = StartInterstitial("coins");
  auto a2 = StartInterstitial("fast");
  RunFor(0.6);
  ASSERT_TRUE(a->error && b->error);
  EXPECT_EQ(a->error->code, 2);
  EXPECT_EQ(b->error->code, 2);
  EXPECT_NE(a2->ad, nullptr) << "the wildcard was spent on the unit's first load";
  auto later = StartInterstitial("never-loaded-before");
  // An unlisted unit takes the 1.0 s default latency, so 0.6 s would be too short here.
  RunFor(1.1);
  ASSERT_TRUE(later->error) << "a unit first loaded later still gets the wildcard once";
}

TEST_F(AdsTest, NewerOverrideWinsAndBothAreSpent) {
  // Each override has its own code, which shows the one that answered: 3 for the first wildcard, 0
  // for the two named units, 2 for the last wildcard.
  net().OverrideNextLoad("*", LoadOutcome::NoFill);
  net().OverrideNextLoad("fast", LoadOutcome::InternalError);
  net().OverrideNextLoad("coins", LoadOutcome::InternalError);
  net().OverrideNextLoad("*", LoadOutcome::NetworkError);  // newer than the one for "coins"
  auto fast = StartInterstitial("fast");
  auto coins = StartInterstitial("coins");
  RunFor(0.6);
  EXPECT_EQ(fast->error->code, 2) << "a new wildcard is newer than every earlier override";
  EXPECT_EQ(coins->error->code, 2);
  auto fastAgain = StartInterstitial("fast");
  auto coinsAgain = StartInterstitial("coins");
  RunFor(0.6);
  // The older overrides do not come back once the newer one is spent; otherwise these loads would
  // fail with 3 or 0.
  EXPECT_NE(fastAgain->ad, nullptr);
  EXPECT_NE(coinsAgain->ad, nullptr);
}

TEST_F(AdsTest, ScriptOutcomeNamesParse) {
  EXPECT_EQ(ParseLoadOutcome("fill"), LoadOutcome::Fill);
  EXPECT_EQ(ParseLoadOutcome("nofill"), LoadOutcome::NoFill);
  EXPECT_EQ(ParseLoadOutcome("error"), LoadOutcome::NetworkError);
  // Names are case-sensitive, and an unknown one gives no value instead of a default outcome.
  EXPECT_EQ(ParseLoadOutcome("Fill"), std::nullopt);
  EXPECT_EQ(ParseLoadOutcome(""), std::nullopt);
}

TEST_F(AdsTest, RequestsAreRecordedWithTheirExtrasAndKeywords) {
  AdRequest request;
  request.AddExtra("npa", "1").AddKeyword("bus");
  StartInterstitial("fast", request);
  RewardedAd::Load("coins", AdRequest{}, nullptr);
  // Requests are recorded when Load is called on the main thread, so both are in the history
  // before a frame has run.
  auto history = net().loadHistory();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].unitId, "fast");
  EXPECT_EQ(history[0].request.Extra("npa"), "1");
  EXPECT_EQ(history[0].request.keywords, std::vector<std::string>{"bus"});
  EXPECT_EQ(history[1].kind, AdKind::Rewarded);
  EXPECT_EQ(history[1].request.Extra("npa"), "") << "absent extras read empty";
  RunFor(0.6);  // a load without a completion is answered quietly
}

TEST_F(AdsTest, LoadsAskedFromAnotherThreadStartOnTheMainThread) {
  std::shared_ptr<Outcome> load;
  // The join makes the pointer ready to read; the load itself has not started yet, as the empty
  // history shows.
  std::thread([&] { load = StartInterstitial("fast"); }).join();
  EXPECT_TRUE(net().loadHistory().empty());
  Frames(1);  // the main-thread queue carries the call over
  ASSERT_EQ(net().loadHistory().size(), 1u);
  RunFor(0.55);
  EXPECT_NE(load->ad, nullptr);
}

TEST_F(AdsTest, InitializeReportsAdapterStatusesOnTheNetworkThread) {
  // Starts as true, so the later check for false passes only if the callback ran and saw another
  // thread.
  std::atomic<bool> onMain{true};
  InitializationStatus status;
  std::atomic<bool> done{false};
  net().SetRequestConfiguration({{"device-1"}, TagForChildDirectedTreatment::True, TagForUnderAgeOfConsent::False,
                                 MaxAdContentRating::T, false});
  net().Initialize([&](const InitializationStatus& s) {
    status = s;
    onMain = MainThread::IsMainThread();
    // Set last: the test reads the non-atomic status only after seeing done as true.
    done = true;
  });
  // The fixture's start-up latency is 0.25 s, so nothing has happened at 0.2 s and all is done at
  // 0.3 s.
  RunFor(0.2);
  EXPECT_FALSE(done);
  EXPECT_FALSE(net().initialized());
  RunFor(0.1);
  ASSERT_TRUE(done);
  EXPECT_FALSE(onMain);
  EXPECT_TRUE(net().initialized());
  ASSERT_EQ(status.adapters.count("fixture.Adapter"), 1u);
  EXPECT_EQ(status.adapters["fixture.Adapter"].state, AdapterStatus::State::Ready);
  auto config = net().requestConfiguration();
  EXPECT_EQ(config.testDeviceIds, std::vector<std::string>{"device-1"});
  EXPECT_EQ(config.maxAdContentRating, MaxAdContentRating::T);
  EXPECT_FALSE(config.sameAppKeyEnabled);
}

TEST_F(AdsTest, WorldResetDropsPendingWorkQuietly) {
  auto waiting = StartInterstitial("fast");
  RunFor(0.2);
  World::Reset();
  // One long frame goes well past the 0.5 s latency, so a load that had survived the reset would
  // have completed here.
  World::Get().Frame(1.0);
  EXPECT_FALSE(waiting->done) << "the old world's network went with it";
  // No background task may be left over from the old world, as it would carry into the next test.
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
  EXPECT_TRUE(AdNetwork::Get().loadHistory().empty());
}

}  // namespace
}  // namespace busway
