/*
 * Checks how the services load, pace, show and close adverts against a simulated ad network. Loads
 * walk from the high to the medium to the low id, and a close starts the next walk at the top. The
 * tests steer the network by overriding the outcome of coming loads, and a scripted presenter
 * leaves each advert up until the test ends it. Much of the code turns on state shared by all
 * kinds of advert: the time of the last one, whether one is on screen, and the actions owed for a
 * reward. The last tests cover event names and the banners that make way for full-screen adverts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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
  // The event stands for a whole chain without a fill, so two failures followed by a fill at Low
  // do not send it.
  EXPECT_FALSE(Analytics::DefaultInstance().WasSent("SDK_3_InterFailtoLoad"));

  // The star matches any id, so the test need not say which one is asked next.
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
  // The first argument is the player's consent. False sets the request extra npa to "1" and leaves
  // the same-app key off.
  s->initCSUtility(false, AdSize::Banner(), 2, false);
  RunFor(3.0);
  // With the triple ids off a failure does not move on to another id, so one request is all that
  // is made.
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
  // An advert must be ready here, or a refusal below could come from having nothing to show rather
  // than from the pacing.
  ASSERT_TRUE(s->interstitial && s->interstitial->CanShow());
  for (double sinceLast : {0.0, 10.0, 30.0}) {
    // The tests move the last show back in time instead of waiting. The gap is 30 s and its end
    // still refuses: 30.0 fails and 30.5 passes.
    s->lastAdShownTime = Time::UtcNow() - sinceLast;
    log_->Clear();
    s->ShowInterestitial();
    EXPECT_TRUE(Logged("Cannot Show Ads because of time.")) << sinceLast;
    EXPECT_FALSE(AdNetwork::Get().onScreen()) << sinceLast;
  }
  s->lastAdShownTime = Time::UtcNow() - 30.5;
  s->ShowInterestitial();
  // The show does not reach the screen within the call, so the frames have to be stepped before
  // looking.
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
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // frame more than asked for.
    double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) World::Get().Frame(1.0 / 60.0);
  };
  std::string shown;
  for (int i = 0; i < requests; ++i) {
    // Puts the last show far enough back that pacing does not refuse, so the sequence depends on
    // the rotation alone.
    s->lastAdShownTime = Time::UtcNow() - 1000;
    s->ShowInterestitial();
    // Our own advert goes up within the call, so it can be checked at once; a network advert needs
    // the short run below.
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
  // How many interstitials come between two of our own adverts.
  int count;
  std::string expected;
};

// A count of 2 gives two interstitials and then our own advert, IIC, and a count of 1 gives IC.
// Zero means that our own advert gets no turn, and -2 acts like 2.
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
  // Two interstitials have been counted, so this request is the turn of our own advert.
  s->adCounter = 2;
  s->interCPFinalData[0].mTexture = nullptr;  // its picture is missing
  s->CpInterIndex = 0;
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  Frames(2);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: CP has Failed trying to show other Ad"));
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Interstitial);
  // The counter goes back to 0 although the turn was filled by an interstitial. Otherwise the next
  // request would try the broken campaign again.
  EXPECT_EQ(s->adCounter, 0);
}

TEST_F(ServicesTest, NoInterstitialAndNoCrossPromotionRestartsTheChainOnce) {
  CSUtility* s = BootWithAds([](CSUtility& u) { u.EnableCrossPromo = false; });
  // The pointer stays set after Destroy, so a check for null alone would take this advert for one
  // that can be shown.
  s->interstitial->Destroy();  // held but cannot be shown
  size_t before = Loads(AdKind::Interstitial).size();
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  EXPECT_EQ(Loads(AdKind::Interstitial).size(), before + 1);
  EXPECT_EQ(Loads(AdKind::Interstitial).back(), "busway-interstitial-high");
}

// A reward is earned in a callback of the network, but the action given to showRewardedVideoAds is
// held back and run from the frame loop. Game code may then touch the scene without a thought for
// where the network called from.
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
  // The extra frames would show an action that is still queued being run a second time.
  Frames(5);
  EXPECT_EQ(paid, 1) << "handed over once";
  EXPECT_EQ(s->currentRewardedAdID, 1);
  EXPECT_EQ(Loads(AdKind::Rewarded).back(), "busway-rewarded-high") << "reloaded after the close";
}

TEST_F(ServicesTest, RewardedVideoThatCannotShowRunsTheFailureActionAndReloads) {
  CSUtility* s = BootWithAds();
  s->rewardedVideoAd->Destroy();
  int paid = 0, failed = 0;
  size_t before = Loads(AdKind::Rewarded).size();
  s->showRewardedVideoAds([&] { ++paid; }, [&] { ++failed; });
  // The failure action runs within the call, before any frame is stepped.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Loads(AdKind::Rewarded).size(), before + 1);
  // Time for the reload to finish: a video that arrives late must neither show itself nor pay for
  // the request that failed.
  RunFor(3.0);
  EXPECT_EQ(paid, 0);
}

// How a show of a rewarded advert ends, and in what order the network reports it.
struct RewardOrderCase {
  const char* name;
  bool watched;
  // Says which events the network sends and whether they come before or after the close. The
  // default sends a paid event and puts nothing after the close.
  ShowEventOrder order;
  bool pays;  // a reward or a paid event came, whatever its place
};

// A paid event counts like a reward, so a video closed early still pays when one comes. The last
// case has neither and is the one that must not pay.
const RewardOrderCase kRewardOrders[] = {
    {"watched, reward before close", true, {}, true},
    {"watched, reward after close", true, {.rewardAfterClose = true}, true},
    {"watched, paid after close", true, {.paidAfterClose = true, .rewardAfterClose = true}, true},
    {"watched, no paid event", true, {.paid = false, .rewardAfterClose = true}, true},
    {"closed early with a paid event", false, {}, true},
    {"closed early, paid after close", false, {.paidAfterClose = true}, true},
    {"closed early, no paid event", false, {.paid = false}, false},
};

// Runs the seven orders for the rewarded video and again for the rewarded interstitial, each from
// a fresh start. Since a reward may follow its close, the decision that nothing was earned has to
// wait for late events.
TEST_F(ServicesTest, ARewardIsPaidOnceWhateverTheOrderOfItsEvents) {
  for (bool inter : {false, true}) {
    for (const RewardOrderCase& c : kRewardOrders) {
      SCOPED_TRACE(std::string(inter ? "rewarded interstitial: " : "rewarded video: ") + c.name);
      Restart();
      CSUtility* s = BootWithAds();
      AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
      int completed = 0, notCompleted = 0;
      // Set before the show, as it applies to the next advert that comes up.
      AdNetwork::Get().screen().set_nextEventOrder(c.order);
      inter ? s->showRewardedIntertitial([&] { ++completed; }, [&] { ++notCompleted; }, nullptr)
            : s->showRewardedVideoAds([&] { ++completed; });
      Frames(2);
      ASSERT_TRUE(AdNetwork::Get().onScreen());
      EXPECT_EQ(completed, 0);
      c.watched ? AdNetwork::Get().screen().WatchToEnd() : AdNetwork::Get().screen().Close();
      RunFor(1.5);  // late events arrive half a second after the close
      EXPECT_EQ(completed, c.pays ? 1 : 0);
      // Only the rewarded interstitial was given an action for not being completed; the video
      // reports the same outcome in the log.
      EXPECT_EQ(notCompleted, inter && !c.pays ? 1 : 0);
      if (!c.pays && !inter) {
        EXPECT_TRUE(Logged("Rewarded Video Ad is not completed or callback is Null."));
      }
      EXPECT_FALSE(s->AdShowingAtTheMoment);

      // The next show owes only its own reward.
      RunFor(3.0);
      int second = 0;
      // This show is closed early and sends no paid event, so it earns nothing itself. A payment
      // to it could only be one left over from the show before.
      AdNetwork::Get().screen().set_nextEventOrder({.paid = false});
      inter ? s->showRewardedIntertitial([&] { ++second; }, nullptr, nullptr)
            : s->showRewardedVideoAds([&] { ++second; });
      Frames(2);
      ASSERT_TRUE(AdNetwork::Get().onScreen());
      AdNetwork::Get().screen().Close();
      RunFor(1.5);
      EXPECT_EQ(second, 0) << "an earlier show's reward is never paid to a later one";
      EXPECT_EQ(completed, c.pays ? 1 : 0) << "paid once";
    }
  }
}

// The first request pays as usual. The second is kept until the close, when the only video has
// been used up and its reload has just begun, so it ends in its failure action.
TEST_F(ServicesTest, ASecondRewardedRequestWhileAVideoPlaysWaitsForItsClose) {
  CSUtility* s = BootWithAds();
  AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
  int first = 0, second = 0, secondFailed = 0;
  s->showRewardedVideoAds([&] { ++first; });
  Frames(2);
  s->showRewardedVideoAds([&] { ++second; }, [&] { ++secondFailed; });  // a double tap
  Frames(2);
  ASSERT_TRUE(AdNetwork::Get().onScreen()) << "the video on screen is left alone";
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Rewarded);
  EXPECT_EQ(secondFailed, 0) << "the second request waits";
  // Counted while the video is still up, so the one load added below is the reload that follows
  // the close.
  size_t loads = Loads(AdKind::Rewarded).size();

  AdNetwork::Get().screen().WatchToEnd();
  Frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(s->AdShowingAtTheMoment);
  // Served after the close like any request that finds no fresh video.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(secondFailed, 1);
  EXPECT_EQ(Loads(AdKind::Rewarded).size(), loads + 1) << "one reload, not one per request";

  // A waiting request that left the on-screen flag set would block this interstitial.
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  Frames(2);
  ASSERT_TRUE(AdNetwork::Get().onScreen()) << "later interstitials are not blocked";
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Interstitial);
}

// With no gap between full-screen adverts, every way an advert can be asked
// for meets one already on screen.
TEST_F(ServicesTest, NoFullScreenAdvertOpensOverAnother) {
  struct UpCase {
    const char* name;
    std::function<void(CSUtility&)> show;
    std::optional<AdKind> kind;  // none: our own advert
  };
  const UpCase cases[] = {
      {"interstitial", [](CSUtility& s) { s.ShowInterestitial(); }, AdKind::Interstitial},
      {"rewarded video", [](CSUtility& s) { s.showRewardedVideoAds([] {}); }, AdKind::Rewarded},
      {"rewarded interstitial", [](CSUtility& s) { s.showRewardedIntertitial([] {}, nullptr, nullptr); },
       AdKind::RewardedInterstitial},
      {"app-open", [](CSUtility& s) { s.showOpenAd(); }, AdKind::AppOpen},
      {"cross-promotion", [](CSUtility& s) { s.showCPAd(); }, std::nullopt},
  };
  for (const UpCase& up : cases) {
    SCOPED_TRACE(up.name);
    Restart();
    // A gap of 0 takes pacing out of the way, so a request that is refused below is refused
    // because of the advert on screen.
    CSUtility* s = BootWithAds([](CSUtility& u) { u.adTimerInter = 0; });
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    // The app-open advert is asked for here explicitly and must be held before the case that shows
    // it.
    s->LoadOpenAd();
    RunFor(2.0);
    ASSERT_TRUE(s->Openad);
    s->lastAdShownTime = Time::UtcNow() - 1000;
    up.show(*s);
    RunFor(0.5);
    // Our own advert is not known to the network, so for it this gives no value, which matches a
    // case without a kind.
    auto onScreen = [] { return AdNetwork::Get().onScreen() ? std::optional(AdNetwork::Get().onScreen()->kind) : std::nullopt; };
    ASSERT_EQ(onScreen(), up.kind);
    ASSERT_EQ(s->CPisBeingShown, !up.kind.has_value());

    int rewards = 0;
    // Three requests in a row would go through the rotation and reach both an interstitial and our
    // own advert if they were let through.
    for (int i = 0; i < 3; ++i) s->ShowInterestitial();  // each would rotate to the next kind
    s->showCPAd();
    s->showOpenAd();
    // Unlike the other requests, which are dropped, this one is kept until the advert on screen
    // closes.
    s->showRewardedVideoAds([&] { ++rewards; });
    RunFor(0.5);
    EXPECT_EQ(onScreen(), up.kind);
    EXPECT_EQ(s->CPisBeingShown, !up.kind.has_value());
    EXPECT_TRUE(Logged("A full-screen ad is on screen"));

    // The cast gives both branches of the conditional the type void.
    up.kind ? (void)AdNetwork::Get().screen().WatchToEnd() : s->onCPAdClosed();
    RunFor(0.5);
    // The rewarded case is left out because its own show used up the video that the waiting
    // request would need. A case without a kind compares unequal, so our own advert is checked as
    // well.
    if (up.kind != AdKind::Rewarded) {
      EXPECT_EQ(onScreen(), AdKind::Rewarded) << "the waiting rewarded request comes up after the close";
    }
  }
}

// The two actions for the outcome are stored before the switch is looked at, so they stay set
// although none of the three runs. The advert is not even loaded.
TEST_F(ServicesTest, RewardedInterstitialSwitchedOffRunsNothingButKeepsTheActions) {
  CSUtility* s = BootWithAds([](CSUtility& u) { u.EnableRewardedInterestitial = false; });
  int ran = 0;
  s->showRewardedIntertitial([&] { ++ran; }, [&] { ++ran; }, [&] { ++ran; });
  EXPECT_TRUE(Logged("Rewarded Intertitial is disabled or SDK not Initiailized. Returning."));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(s->rewardedInterCompletedCallBack && s->rewardedInterNotCompletedCallBack);
  EXPECT_TRUE(Loads(AdKind::RewardedInterstitial).empty());
}

TEST_F(ServicesTest, ClosingAnInterstitialStartsTheNextLoadAtTheHighId) {
  // Two failures bring the first chain to Low, so the return to the high id after the close can be
  // told from a chain that never left it.
  AdNetwork::Get().OverrideNextLoad("busway-interstitial-high", LoadOutcome::NoFill);
  AdNetwork::Get().OverrideNextLoad("busway-interstitial-med", LoadOutcome::NoFill);
  CSUtility* s = BootWithAds();
  ASSERT_EQ(s->currrentInterID, 3);
  AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
  s->lastAdShownTime = Time::UtcNow() - 1000;
  s->ShowInterestitial();
  Frames(2);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(s->currrentInterID, 3) << "still Low while it shows";
  AdNetwork::Get().screen().WatchToEnd();
  Frames(2);
  EXPECT_EQ(s->currrentInterID, 1);
  EXPECT_EQ(Loads(AdKind::Interstitial).back(), "busway-interstitial-high");
  EXPECT_FALSE(s->AdShowingAtTheMoment);
}

// Some names are built from campaign ids of the remote data.
TEST_F(ServicesTest, AnalyticsNamesAreCheckedBeforeTheyGoOutAndTheLogSaysWhy) {
  CSUtility* s = BootWithAds();
  struct NameCase {
    std::string name;
    const char* why;  // null: sent
  };
  const NameCase cases[] = {
      {"CP_Inter_CityCoach_Shown", nullptr},
      {"CP_Inter_city coach_Shown", "holds characters other than letters, digits and underscores"},
      {"CP_Inter_" + std::string(30, 'x') + "_Shown", "is longer than 40 characters"},
      {"CP_Icon_x\nFBEvent Loged: Forged", "holds characters other"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each name needs an empty log, because the lines are counted below.
    log_->Clear();
    s->logSimpleEvent(c.name);
    EXPECT_EQ(Analytics::DefaultInstance().WasSent(c.name), c.why == nullptr);
    if (c.why) {
      EXPECT_TRUE(Logged("CustomUtilitiesSettings: Analytics event " + Analytics::Quoted(c.name) +
                         " refused: its name " + c.why));
    }
    size_t sentLines = 0;
    // Adds one for each line that begins with the text, so a forged line after a line break would
    // be counted too.
    for (const std::string& line : log_->Lines()) sentLines += line.starts_with("CustomUtilitiesSettings: FBEvent Loged:");
    EXPECT_EQ(sentLines, c.why ? 0u : 1u) << "the sent line only for what went out";
  }

  Analytics::DefaultInstance().SetAnalyticsCollectionEnabled(false);
  log_->Clear();
  s->logSimpleEvent("SDK_3_InterFailtoLoad");
  EXPECT_FALSE(Logged("FBEvent Loged:"));
  EXPECT_TRUE(Logged("Analytics event SDK_3_InterFailtoLoad was not sent: collection is off."));
}

TEST_F(ServicesTest, ACampaignWithAnUnusableIdStillShowsAndOnlyItsEventIsRefused) {
  CSUtility* s = BootWithAds([](CSUtility& u) {
    // The space in the id is fine for showing the picture but makes an event name that is refused.
    u.SDK_CP_Data = R"({"iconAdsdata":[],"InterstatialAdsdata":[{"package":"com.busway.citycoach",)"
                    R"("ImageLink":"asset://cross-promo/inter-citycoach.png","id":"city coach"}]})";
  });
  ASSERT_TRUE(s->CPDataReady);
  s->showCPAd();
  EXPECT_TRUE(s->CPisBeingShown);
  EXPECT_TRUE(Logged("refused: its name holds characters other than letters"));
  EXPECT_FALSE(Logged("FBEvent Loged: CP_Inter_"));
}

struct Banners {
  // Returns copies, so a list taken before an advert can still be read after the banners have
  // changed.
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
  // The position numbers map to places: 1 is the bottom and 3 the top right, as the checks after
  // the close confirm.
  s->ShowBanner(AdSize::Banner(), 1, true);
  s->showBigBanner(3);
  RunFor(1.5);
  ASSERT_EQ(Banners::Visible().size(), 2u) << "both slots at once";
  AdSize adaptive = s->CurrentSimpleBannerSize;
  EXPECT_TRUE(adaptive.adaptive());

  s->showCPAd();
  ASSERT_TRUE(s->CPisBeingShown);
  // The game's sound is held while our own advert is up and has to come back with the close.
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(Banners::Visible().empty());
  // A banner asked for now must not be drawn over the advert; the call is refused and says so in
  // the log.
  s->ShowBanner(AdSize::Banner(), 1, false);
  EXPECT_TRUE(Logged("CP Being shown cannot show Banner."));

  s->onCPAdClosed();
  // The banners are brought back by the close itself; this leaves time for them to appear.
  RunFor(1.5);
  auto visible = Banners::Visible();
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0].placement.anchor, AdPosition::Bottom);
  EXPECT_EQ(visible[1].size, AdSize::MediumRectangle());
  EXPECT_EQ(visible[1].placement.anchor, AdPosition::TopRight);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(s->CPisBeingShown);
}

TEST_F(ServicesTest, AnAdaptiveBannerComesBackAtItsSizeAfterAFullScreenAdvert) {
  struct FullScreenCase {
    const char* name;
    // The two kinds close differently: our own advert through the services, the app-open advert
    // through the network's screen.
    std::function<void(CSUtility&)> show, close;
  };
  const FullScreenCase cases[] = {
      {"cross-promotion", [](CSUtility& s) { s.showCPAd(); }, [](CSUtility& s) { s.onCPAdClosed(); }},
      {"app-open", [](CSUtility& s) { s.showOpenAd(); },
       [](CSUtility&) { AdNetwork::Get().screen().WatchToEnd(); }},
  };
  for (const FullScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    CSUtility* s = BootWithAds();
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    s->LoadOpenAd();
    s->ShowBanner(AdSize::Banner(), 1, true);
    RunFor(2.0);
    ASSERT_EQ(Banners::Visible().size(), 1u);
    // Kept from the banner on screen, as the one that returns must have this size and not the
    // plain one passed to ShowBanner.
    AdSize adaptive = Banners::Visible()[0].size;
    ASSERT_TRUE(adaptive.adaptive());

    c.show(*s);
    RunFor(0.5);
    // True for the network's adverts as well as our own, so one check serves both cases.
    ASSERT_TRUE(s->FullScreenAdUp());
    EXPECT_TRUE(Banners::Visible().empty()) << "taken down while the advert is up";
    c.close(*s);
    RunFor(1.5);
    auto visible = Banners::Visible();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].size, adaptive);
    EXPECT_EQ(visible[0].placement.anchor, AdPosition::Bottom);
  }
}

TEST_F(ServicesTest, BannerAskedBeforeTheNetworkStartsComesUpWhereInitPutIt) {
  CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
  // The network has not started, so the wish is only noted. initCSUtility then shows the banner at
  // its own position, 2 for the top left, and not at the 1 given here.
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
  // After the last failure the id goes back to 1, so a later request starts at the high id again.
  EXPECT_EQ(s->currentBannerID, 1);

  AdNetwork::Get().OverrideNextLoad("busway-bigbanner-high", LoadOutcome::NoFill);
  s->showBigBanner(3);
  RunFor(2.0);
  EXPECT_EQ(s->currentBigBannerID, 2);
  // Hiding resets the id from 2 to the high one. Without that the next show would carry on from
  // the medium id where the chain had stopped.
  s->hideBigBanner();
  s->showBigBanner(3);
  EXPECT_EQ(Loads(AdKind::Banner).back(), "busway-bigbanner-high");
}

}  // namespace
}  // namespace busway
