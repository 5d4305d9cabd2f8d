/*
 * Drives AdMobManager against a configured ad network whose fills, failures and delays are fixed,
 * so each load has a known result. SetUp creates the manager and its id lists, Start initialises
 * it and waits for the first loads, and the tests then show, hide or query adverts. The scripted
 * presenter leaves a full-screen advert up until the test calls WatchToEnd or Close. Results are
 * read from the load history, the log and the reward callbacks, some of which need a few frames to
 * arrive.
 */
#include "game/services/facade/ad_mob_manager.h"

#include <gtest/gtest.h>

#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"
#include "game/state/game_state.h"

namespace busway {
namespace {

// Counts what a rewarded interstitial reports back. It is a component so that a test can destroy
// it together with its object while an advert is showing.
struct Outcomes : Component, IRewardedInterstitialHandler {
  int granted = 0, dismissed = 0;
  void onRewardGranted() override { ++granted; }
  void onRewardAdDismissedBeforeGrant() override { ++dismissed; }
};

class AdMobManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    EmptyScene();
    // This must come before the manager initialises, since the first requests go out then. The
    // three failing interstitial units take 0.2 s each, and a unit not listed here, such as
    // inter-ok or the banners, fills after 0.5 s.
    AdNetwork::Get().Configure(AdNetworkConfig::Parse(R"({
      "initialization": {"latency": 0.1},
      "default": {"outcome": "fill", "latency": 0.5},
      "units": {
        "inter-a": {"outcome": "nofill", "latency": 0.2},
        "inter-b": {"outcome": "error", "latency": 0.2},
        "inter-c": {"outcome": "nofill", "latency": 0.2},
        "rewarded": {"outcome": "fill", "latency": 0.3, "reward": {"type": "coins", "amount": 100}},
        "rinter": {"outcome": "fill", "latency": 0.3, "reward": {"type": "coins", "amount": 50}}
      }})",
                                                      "test"));
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    manager = GameObject::Create("Ads")->AddComponent<AdMobManager>();
    // The lists are read when loading starts, so a test may still replace them as long as it does
    // so before Start.
    manager->interID = {"inter-ok"};
    manager->bannerID = {"banner-a", "banner-b"};
    manager->BigBannerID = {"big"};
    manager->rewardedID = {"rewarded"};
    manager->rewardedInterstitialID = {"rinter"};
  }
  // The 1.5 s cover 0.1 s of initialisation plus a default load of 0.5 s, and also a full round of
  // the failing interstitials (0.1 + 3 × 0.2 = 0.7 s).
  void Start(bool consent = true) {
    manager->initializeAds(consent, [this] { ++initCallbacks; });
    RunFor(1.5);
  }
  // Gives the unit ids in request order. Failed loads and repeats are included, so the size of the
  // result is the number of requests made for that kind.
  static std::vector<std::string> UnitsLoaded(AdKind kind) {
    std::vector<std::string> out;
    for (const LoadRecord& r : AdNetwork::Get().loadHistory()) {
      if (r.kind == kind) out.push_back(r.unitId);
    }
    return out;
  }
  // Returns the newest request for a unit, or null if there was none. The record is copied into a
  // static, so the pointer stays usable after the history changes, but the next successful call
  // overwrites it; two results can't be held side by side.
  static const LoadRecord* LastLoad(const std::string& unit) {
    static LoadRecord found;
    bool any = false;
    for (const LoadRecord& r : AdNetwork::Get().loadHistory()) {
      if (r.unitId == unit) found = r, any = true;
    }
    return any ? &found : nullptr;
  }
  AdMobManager* manager = nullptr;
  int initCallbacks = 0;
};

TEST_F(AdMobManagerTest, BeforeInitialisationEveryCallRefusesWithItsLine) {
  struct Case {
    std::function<void(AdMobManager&)> call;
    const char* line;
  };
  // The expected lines repeat the manager's wording letter for letter, including its spelling,
  // because the log is matched as text.
  const Case cases[] = {
      {[](AdMobManager& m) { m.ShowBannerAd(AdSize::Banner(), AdPosition::Top); }, "BannerShow! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.ShowLargeBannerAd(AdSize::MediumRectangle(), AdPosition::Top); },
       "LargeBannerShow! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.ShowInterstitialAd(); }, "InterstitialShow! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.isInterstitialAdAvailable(); }, "isInterstitialAvailable! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.ShowRewardedAd(nullptr); }, "RewardedShow! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.isRewardedAdAvailable(); }, "RewaredAvailable! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.ShowRewardedInterstitialAd(nullptr); },
       "ShowRewardedInterstitialAvailable! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.isRewardedInterstitialAdAvailable(); },
       "isRewardedInterstitialAvailable! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.LoadBannerAd(AdSize::Banner(), AdPosition::Top); }, "BannerLoad! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.LoadLargeBannerAd(AdSize::Banner(), AdPosition::Top); },
       "LargeBannerLoad! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.LoadInterstitialAd(); }, "InterstitialLoad! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.LoadRewardedAd(); }, "RewardedLoad! AdMob is Not Initialized yet."},
      {[](AdMobManager& m) { m.LoadRewardedInterstitial(); },
       "LoadRewardedInterstitialAvailable! AdMob is Not Initialized yet."},
  };
  for (const Case& c : cases) {
    // Without this, a line left by an earlier case could satisfy the check.
    log_->Clear();
    c.call(*manager);
    EXPECT_TRUE(Logged(std::string("Ozmet Plugin:: AdMobManager:: ") + c.line)) << c.line;
  }
  // The flag is set by hand to show that ShowRewardedAd resets it before it looks at
  // initialisation; a leftover true could otherwise pass for a fresh reward.
  manager->isRewarded = true;
  manager->ShowRewardedAd(nullptr);
  EXPECT_FALSE(manager->isRewarded) << "cleared even before initialisation";
  // Gives deferred work a chance to run before the history and banner list are expected to be
  // empty.
  Frames(2);
  EXPECT_TRUE(AdNetwork::Get().loadHistory().empty());
  EXPECT_TRUE(AdNetwork::Get().banners().empty());
}

TEST_F(AdMobManagerTest, InitialisationLoadsTheFullScreenKindsWithTheConsentExtra) {
  Start(false);
  EXPECT_TRUE(Logged("Ozmet Plugin:: AdMobManager:: InitializationCalling"));
  EXPECT_TRUE(Logged("Ozmet Plugin:: AdMobManager:: Initialization Successful"));
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(initCallbacks, 1);
  // Comparing the whole list also proves that initialisation asked for this unit exactly once.
  EXPECT_EQ(UnitsLoaded(AdKind::Interstitial), std::vector<std::string>{"inter-ok"});
  EXPECT_EQ(UnitsLoaded(AdKind::Rewarded), std::vector<std::string>{"rewarded"});
  EXPECT_TRUE(UnitsLoaded(AdKind::RewardedInterstitial).empty()) << "not required";
  // Declined consent travels with the request as npa = "1"; the next test sees "0" when consent is
  // given.
  EXPECT_EQ(LastLoad("inter-ok")->request.Extra("npa"), "1");
  EXPECT_EQ(LastLoad("rewarded")->request.Extra("npa"), "1");
  EXPECT_TRUE(manager->isInterstitialAdAvailable());
  EXPECT_TRUE(Logged("HandleInterstitialAdLoaded event received"));
  EXPECT_TRUE(Logged("HandleRewardedAdLoaded event received"));
}

TEST_F(AdMobManagerTest, RewardedInterstitialsLoadWhenRequiredWithoutExtras) {
  // Has to be set before Start, because initialisation decides by it whether to request this kind.
  manager->isRewardedInterRequired = true;
  Start(true);
  EXPECT_EQ(LastLoad("inter-ok")->request.Extra("npa"), "0");
  ASSERT_NE(LastLoad("rinter"), nullptr);
  // Unlike the interstitial checked above, this request carries no extras at all, not even the
  // consent one.
  EXPECT_TRUE(LastLoad("rinter")->request.extras.empty());
  EXPECT_TRUE(Logged("Ozmet Plugin:: AdMobManager:: RewardedInterstitial loaded"));
  EXPECT_TRUE(manager->isRewardedInterstitialAdAvailable());
}

TEST_F(AdMobManagerTest, InterstitialWaterfallWalksTheIdsAndStartsOverAfterTheLast) {
  // The middle unit fails with an error and the others with no fill; both kinds of failure have to
  // move on to the next id.
  manager->interID = {"inter-a", "inter-b", "inter-c"};
  Start();
  EXPECT_EQ(UnitsLoaded(AdKind::Interstitial), (std::vector<std::string>{"inter-a", "inter-b", "inter-c"}));
  // The round ends 0.7 s into Start and nothing follows in the remaining 0.8 s, so after the last
  // id the manager stops and does not retry by itself.
  EXPECT_FALSE(manager->isInterLoading);
  EXPECT_EQ(LogCount("HandleFailedToReceiveInterstitialAd event received with message: "), 3u);
  // The query is also what starts the next round: it answers false now and requests inter-a again.
  // That round needs 0.6 s, hence the full second below, and brings the history to six.
  EXPECT_FALSE(manager->isInterstitialAdAvailable());
  RunFor(1);
  EXPECT_EQ(UnitsLoaded(AdKind::Interstitial).size(), 6u);
  EXPECT_EQ(UnitsLoaded(AdKind::Interstitial)[3], "inter-a");
}

TEST_F(AdMobManagerTest, ABannerHiddenBeforeItLoadsIsGoneAndItsEventsIgnored) {
  Start();
  manager->ShowBannerAd(AdSize::Banner(), AdPosition::Bottom);
  EXPECT_TRUE(Logged("<color=red>===================Banner Request==================</color>"));
  EXPECT_TRUE(manager->isBannerLoading);
  // Hiding comes in the same frame as the request, well before the 0.5 s load can finish.
  manager->HideBannerAd();
  EXPECT_FALSE(manager->isBannerLoading);
  EXPECT_EQ(manager->bannerStatus, BannerStatus::Hiding);
  EXPECT_EQ(manager->bannerView, nullptr);
  // Runs past the moment the banner would have loaded, so a late load event would show up in the
  // log.
  RunFor(1);
  EXPECT_FALSE(Logged("HandleBannerAdLoaded event received"));
  for (const BannerSnapshot& b : AdNetwork::Get().banners()) EXPECT_FALSE(b.visible);

  // The large banner keeps its own view, so hiding the small one must not stop it from loading and
  // becoming visible.
  manager->ShowLargeBannerAd(AdSize::MediumRectangle(), AdPosition::TopRight);
  EXPECT_TRUE(Logged("<color=red>===================Large Rectangele Banner Request==================</color>"));
  RunFor(1);
  EXPECT_TRUE(Logged("Ozmet Plugin:: AdMobManager:: HandleLargeBannerAdLoaded event received"));
  ASSERT_NE(manager->largeBannerView, nullptr);
  EXPECT_TRUE(manager->largeBannerView->visible());
  EXPECT_EQ(manager->largeBannerView->placement().anchor, AdPosition::TopRight);
}

TEST_F(AdMobManagerTest, BannerFallsBackToTheNextIdAndEndsAfterTheLast) {
  Start();
  // Banners are not requested during initialisation, so overrides set after Start still catch the
  // first load of each unit.
  AdNetwork::Get().OverrideNextLoad("banner-a", LoadOutcome::NoFill);
  AdNetwork::Get().OverrideNextLoad("banner-b", LoadOutcome::NoFill);
  manager->ShowBannerAd(AdSize::Banner(), AdPosition::Top);
  // Long enough for a third request to appear if the list were to wrap round; the two ids must be
  // tried once each.
  RunFor(2);
  EXPECT_EQ(UnitsLoaded(AdKind::Banner), (std::vector<std::string>{"banner-a", "banner-b"}));
  EXPECT_EQ(LogCount("HandleFailedToReceiveBannerAd event received with message: "), 2u);
  EXPECT_FALSE(manager->isBannerLoading);
}

TEST_F(AdMobManagerTest, RewardedVideoPaysOnceOnTheMainThreadAndReloads) {
  Start();
  int paid = 0;
  manager->ShowRewardedAd([&] { ++paid; });
  ASSERT_TRUE(AdNetwork::Get().screen().busy());
  AdNetwork::Get().screen().WatchToEnd();
  // The reward is handed over in the frame loop, so the count is read only after frames have run.
  Frames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(LogCount("Ozmet Plugin:: AdMobManager:: Giving Reward"), 1u);
  EXPECT_TRUE(Logged("HandleRewardedAdRewarded event received"));
  // One request comes from initialisation and one from the reload.
  EXPECT_EQ(UnitsLoaded(AdKind::Rewarded).size(), 2u) << "reloaded after paying";
  // Further frames would expose a reward flag that was not cleared and paid again.
  Frames(5);
  EXPECT_EQ(paid, 1);
}

TEST_F(AdMobManagerTest, RewardedVideoClosedEarlyPaysNothingAndReloadsOnlyWhenAskedAgain) {
  Start();
  int paid = 0;
  manager->ShowRewardedAd([&] { ++paid; });
  AdNetwork::Get().screen().Close();
  Frames(3);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
  // Still only the request from initialisation: closing early does not reload.
  EXPECT_EQ(UnitsLoaded(AdKind::Rewarded).size(), 1u);
  // The order of these two checks matters. Asking for availability returns false but starts the
  // load, which raises the count to two.
  EXPECT_FALSE(manager->isRewardedAdAvailable());
  EXPECT_EQ(UnitsLoaded(AdKind::Rewarded).size(), 2u);
}

TEST_F(AdMobManagerTest, RewardedInterstitialOutcomeReachesItsHandlerOnceInTheNextFrame) {
  manager->isRewardedInterRequired = true;
  Start();
  auto* handler = GameObject::Create("Asker")->AddComponent<Outcomes>();
  manager->ShowRewardedInterstitialAd(handler);
  EXPECT_TRUE(Logged("Showing RewardedInterstitialAd"));
  AdNetwork::Get().screen().WatchToEnd();
  Frames(2);
  EXPECT_EQ(handler->granted, 1);
  EXPECT_EQ(handler->dismissed, 0);
  EXPECT_TRUE(Logged("Rewarded interstitial ad has dismissed presentation."));
  EXPECT_TRUE(Logged("Giving Reward For Rewarded Interstitial"));

  // The reload takes 0.3 s, so a second is ample.
  RunFor(1);  // reloaded on dismissal
  ASSERT_TRUE(manager->isRewardedInterstitialAdAvailable());
  // The same handler is used again and its counts add up, so granted staying at 1 shows that the
  // early close did not repeat the first reward.
  manager->ShowRewardedInterstitialAd(handler);
  AdNetwork::Get().screen().Close();
  Frames(2);
  EXPECT_EQ(handler->granted, 1);
  EXPECT_EQ(handler->dismissed, 1);
}

TEST_F(AdMobManagerTest, AHandlerDestroyedWhileTheAdvertShowsHearsNothing) {
  manager->isRewardedInterRequired = true;
  Start();
  auto* handler = GameObject::Create("Asker")->AddComponent<Outcomes>();
  manager->ShowRewardedInterstitialAd(handler);
  // Immediate destruction matters here: the handler is gone before the advert reports its outcome.
  // The manager must still finish its own reward step, as the logged line shows.
  DestroyImmediate(handler->gameObject());
  AdNetwork::Get().screen().WatchToEnd();
  Frames(2);  // would touch freed memory if the handler were kept as a plain pointer
  EXPECT_TRUE(Logged("Giving Reward For Rewarded Interstitial"));
}

TEST_F(AdMobManagerTest, OneManagerPerRunSurvivingSceneChanges) {
  GameObject* second = GameObject::Create("Ads 2");
  second->AddComponent<AdMobManager>();
  // The second object is removed by the end of a frame, so the search below needs one to pass.
  Frames(1);
  EXPECT_EQ(AdMobManager::sharedManager(), manager);
  EXPECT_EQ(FindObjectsOfType<AdMobManager>().size(), 1u) << "the second destroys its own object";
  EXPECT_EQ(manager->gameObject()->scene(), &World::Get().persistentScene());
  // Start is not called in this test, so the setting has to come from creating the manager and not
  // from initialising adverts.
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

}  // namespace
}  // namespace busway
