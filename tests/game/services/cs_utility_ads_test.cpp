#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/audio_listener.h"
#include "tests/game/services/services_fixture.h"

namespace busway {
namespace {

using testing::ServicesTest;
using Strings = std::vector<std::string>;

TEST_F(ServicesTest, InterstitialWaterfallMovesHighMedLowAndGivesUpAfterThree) {
  AdNetwork::Get().OverrideNextLoad("busway-interstitial-high", LoadOutcome::NoFill);
  AdNetwork::Get().OverrideNextLoad("busway-interstitial-med", LoadOutcome::NetworkError);
  CSUtility* s = BootWithAds();
  EXPECT_EQ(Loads(AdKind::Interstitial),
            (Strings{"busway-interstitial-high", "busway-interstitial-med", "busway-interstitial-low"}));
  ASSERT_TRUE(s->interstitial);
  EXPECT_EQ(s->interstitial->adUnitId(), "busway-interstitial-low");
  EXPECT_EQ(s->currrentInterID, 3) << "stays on the id that worked until the advert closes";
  EXPECT_EQ(s->Interrequest->Extra("npa"), "0");
  EXPECT_FALSE(Analytics::DefaultInstance().WasSent("SDK_3_InterFailtoLoad"));

  AdNetwork::Get().OverrideNextLoad("*", LoadOutcome::NoFill);
  s->loadInterestitials();  // from Low (index 3): one more failure ends the chain
  RunFor(3.0);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: Tried 3 Inters, None Available."));
  EXPECT_EQ(s->currrentInterID, 1);
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("SDK_3_InterFailtoLoad"));
}

TEST_F(ServicesTest, WithoutTripleIdsOnlyTheLowIdIsAskedAndConsentSetsNpa) {
  AdNetwork::Get().OverrideNextLoad("*", LoadOutcome::NoFill);
  CSUtility* s = Boot([](CSUtility& u) {
    u.EnableOpenAds = false;
    u.UseTrippleIDs = false;
  });
  s->initCSUtility(false, AdSize::Banner(), 2, false);
  RunFor(3.0);
  EXPECT_EQ(Loads(AdKind::Interstitial), Strings{"busway-interstitial-low"});
  EXPECT_EQ(Loads(AdKind::Rewarded), Strings{"busway-rewarded-low"});
  EXPECT_EQ(s->Interrequest->Extra("npa"), "1");
  EXPECT_EQ(s->RewardedAdRequest->Extra("npa"), "1");
  EXPECT_FALSE(AdNetwork::Get().requestConfiguration().sameAppKeyEnabled);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: Tripple IDs not enabled. Cannot move Forward."));
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("SDK_RewardedVideoFailedtoLoad"));
}

TEST_F(ServicesTest, PacingRefusesUpToAndAtTheGapAndPassesAfterIt) {
  CSUtility* s = BootWithAds([](CSUtility& u) { u.EnableCrossPromo = false; });
  ASSERT_TRUE(s->interstitial && s->interstitial->CanShow());
  for (double sinceLast : {0.0, 10.0, 30.0}) {
    s->lastAdShownTime = Time::UtcNow() - sinceLast;
    log_->Clear();
    s->ShowInterestitial();
    EXPECT_TRUE(Logged("Cannot Show Ads because of time.")) << sinceLast;
    EXPECT_FALSE(AdNetwork::Get().onScreen()) << sinceLast;
  }
  s->lastAdShownTime = Time::UtcNow() - 30.5;
  s->ShowInterestitial();
  Frames(2);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Interstitial);
  EXPECT_TRUE(s->AdShowingAtTheMoment);
  RunFor(6.0);  // watched and closed
  EXPECT_FALSE(s->AdShowingAtTheMoment);
  s->ShowInterestitial();
  EXPECT_TRUE(Logged("Cannot Show Ads because of time.")) << "the close restarted the clock";
}

// What each request puts up: 'I' an interstitial, 'C' our own advert.
std::string ShowSequence(CSUtility* s, int requests) {
  auto runFor = [](double seconds) {
    double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) World::Get().Frame(1.0 / 60.0);
  };
  std::string shown;
  for (int i = 0; i < requests; ++i) {
    s->lastAdShownTime = Time::UtcNow() - 1000;
    s->ShowInterestitial();
    if (s->CPisBeingShown) {
      shown += 'C';
      s->onCPAdClosed();
    } else {
      runFor(0.1);
      shown += AdNetwork::Get().onScreen() ? 'I' : '-';
      runFor(6.0);  // watched, closed, and the next one loaded
    }
  }
  return shown;
}

struct RotationCase {
  int count;
  std::string expected;
};

TEST_F(ServicesTest, CrossPromotionTakesEveryCountthTurn) {
  for (RotationCase c : {RotationCase{2, "IICIIC"}, RotationCase{1, "ICIC"}, RotationCase{0, "IIII"},
                         RotationCase{-2, "IICIIC"}}) {
    Restart();
    CSUtility* s = BootWithAds([&](CSUtility& u) { u.CrossPromoCount = c.count; });
    ASSERT_TRUE(s->CPDataReady);
    EXPECT_EQ(ShowSequence(s, static_cast<int>(c.expected.size())), c.expected) << "count " << c.count;
  }
}

TEST_F(ServicesTest, FailedCrossPromotionAtItsTurnShowsTheInterstitialAndResetsTheCounter) {
  CSUtility* s = BootWithAds();
  s->adCounter = 2;
  s->interCPFinalData[0].mTexture = nullptr;  // its picture is missing
  s->CpInterIndex = 0;
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  Frames(2);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: CP has Failed trying to show other Ad"));
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Interstitial);
  EXPECT_EQ(s->adCounter, 0);
}

TEST_F(ServicesTest, NoInterstitialAndNoCrossPromotionRestartsTheChainOnce) {
  CSUtility* s = BootWithAds([](CSUtility& u) { u.EnableCrossPromo = false; });
  s->interstitial->Destroy();  // held but cannot be shown
  size_t before = Loads(AdKind::Interstitial).size();
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  EXPECT_EQ(Loads(AdKind::Interstitial).size(), before + 1);
  EXPECT_EQ(Loads(AdKind::Interstitial).back(), "busway-interstitial-high");
}

TEST_F(ServicesTest, RewardRunsOnTheMainThreadInTheFrameAfterTheClose) {
  CSUtility* s = BootWithAds();
  AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
  ASSERT_TRUE(s->isRewardedVideoAdAvailable());
  int paid = 0;
  std::thread::id ranOn;
  s->showRewardedVideoAds([&] {
    ++paid;
    ranOn = std::this_thread::get_id();
  });
  Frames(2);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  ASSERT_TRUE(AdNetwork::Get().screen().WatchToEnd());
  EXPECT_EQ(paid, 0) << "never inside the network's callback";
  Frames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  Frames(5);
  EXPECT_EQ(paid, 1) << "handed over once";
  EXPECT_EQ(s->currentRewardedAdID, 1);
  EXPECT_EQ(Loads(AdKind::Rewarded).back(), "busway-rewarded-high") << "reloaded after the close";
}

TEST_F(ServicesTest, RewardedVideoClosedEarlyPaysNothingEvenWithItsRevenueEvent) {
  CSUtility* s = BootWithAds();
  AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
  int paid = 0;
  s->showRewardedVideoAds([&] { ++paid; });
  Frames(3);
  EXPECT_TRUE(Logged("HandleRewardedAdPaid event received"));
  ASSERT_TRUE(AdNetwork::Get().screen().Close());
  Frames(3);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: Rewarded Video Ad is not completed or callback is Null."));
}

TEST_F(ServicesTest, RewardedVideoThatCannotShowRunsTheFailureActionAndReloads) {
  CSUtility* s = BootWithAds();
  s->rewardedVideoAd->Destroy();
  int paid = 0, failed = 0;
  size_t before = Loads(AdKind::Rewarded).size();
  s->showRewardedVideoAds([&] { ++paid; }, [&] { ++failed; });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Loads(AdKind::Rewarded).size(), before + 1);
  RunFor(3.0);
  EXPECT_EQ(paid, 0);
}

TEST_F(ServicesTest, RewardedInterstitialHandsOverTheRightOutcome) {
  CSUtility* s = BootWithAds();
  AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
  for (bool watched : {true, false}) {
    RunFor(3.0);
    ASSERT_TRUE(s->isRewardedIntertitialAvailable()) << watched;
    int completed = 0, notCompleted = 0;
    s->showRewardedIntertitial([&] { ++completed; }, [&] { ++notCompleted; }, nullptr);
    Frames(2);
    ASSERT_TRUE(AdNetwork::Get().onScreen());
    watched ? AdNetwork::Get().screen().WatchToEnd() : AdNetwork::Get().screen().Close();
    Frames(3);
    EXPECT_EQ(completed, watched ? 1 : 0);
    EXPECT_EQ(notCompleted, watched ? 0 : 1);
  }
}

TEST_F(ServicesTest, RewardedInterstitialSwitchedOffRunsNothingButKeepsTheActions) {
  CSUtility* s = BootWithAds([](CSUtility& u) { u.EnableRewardedInterestitial = false; });
  int ran = 0;
  s->showRewardedIntertitial([&] { ++ran; }, [&] { ++ran; }, [&] { ++ran; });
  EXPECT_TRUE(Logged("Rewarded Intertitial is disabled or SDK not Initiailized. Returning."));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(s->rewardedInterCompletedCallBack && s->rewardedInterNotCompletedCallBack);
  EXPECT_TRUE(Loads(AdKind::RewardedInterstitial).empty());
}

struct Banners {
  static std::vector<BannerSnapshot> Visible() {
    std::vector<BannerSnapshot> out;
    for (auto& b : AdNetwork::Get().banners()) {
      if (b.visible) out.push_back(b);
    }
    return out;
  }
};

TEST_F(ServicesTest, BannersComeDownForOurAdvertAndBackAfterIt) {
  CSUtility* s = BootWithAds();
  s->ShowBanner(AdSize::Banner(), 1, true);
  s->showBigBanner(3);
  RunFor(1.5);
  ASSERT_EQ(Banners::Visible().size(), 2u) << "both slots at once";
  AdSize adaptive = s->CurrentSimpleBannerSize;
  EXPECT_TRUE(adaptive.adaptive());

  s->showCPAd();
  ASSERT_TRUE(s->CPisBeingShown);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(Banners::Visible().empty());
  s->ShowBanner(AdSize::Banner(), 1, false);
  EXPECT_TRUE(Logged("CP Being shown cannot show Banner."));

  s->onCPAdClosed();
  RunFor(1.5);
  auto visible = Banners::Visible();
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0].placement.anchor, AdPosition::Bottom);
  EXPECT_EQ(visible[1].size, AdSize::MediumRectangle());
  EXPECT_EQ(visible[1].placement.anchor, AdPosition::TopRight);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(s->CPisBeingShown);
}

TEST_F(ServicesTest, BannerAskedBeforeTheNetworkStartsComesUpWhereInitPutIt) {
  CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
  s->ShowBanner(AdSize::Banner(), 1, false);
  EXPECT_TRUE(s->bannerCalledBeforeInit);
  s->initCSUtility(true, AdSize::Banner(), 2, false);
  RunFor(2.0);
  auto visible = Banners::Visible();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].placement.anchor, AdPosition::TopLeft);
}

TEST_F(ServicesTest, BannerWaterfallEndsWithItsEventAndHideStartsAgainAtHigh) {
  CSUtility* s = BootWithAds();
  for (const char* unit : {"busway-banner-high", "busway-banner-med", "busway-banner-low"}) {
    AdNetwork::Get().OverrideNextLoad(unit, LoadOutcome::NoFill);
  }
  s->ShowBanner(AdSize::Banner(), 1, false);
  RunFor(3.0);
  EXPECT_EQ(Loads(AdKind::Banner), (Strings{"busway-banner-high", "busway-banner-med", "busway-banner-low"}));
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("SDK_3_BannerFailtoLoad"));
  EXPECT_EQ(s->currentBannerID, 1);

  AdNetwork::Get().OverrideNextLoad("busway-bigbanner-high", LoadOutcome::NoFill);
  s->showBigBanner(3);
  RunFor(2.0);
  EXPECT_EQ(s->currentBigBannerID, 2);
  s->hideBigBanner();
  s->showBigBanner(3);
  EXPECT_EQ(Loads(AdKind::Banner).back(), "busway-bigbanner-high");
}

}  // namespace
}  // namespace busway
