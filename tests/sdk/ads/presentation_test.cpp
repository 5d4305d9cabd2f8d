/*
 * Shows loaded adverts and compares the events they send, in order, with what the journal noted.
 * Watch attaches the journal to an advert, so it comes before Show, and the events arrive only
 * once a frame has run. The presenter in place at the start ends an advert by itself after about
 * five seconds; the scripted one leaves it up until the test clicks, watches or closes it. Shows
 * that are refused also report through the journal, with a numbered reason.
 */
#include <gtest/gtest.h>

#include "tests/sdk/ads/ads_fixture.h"

namespace busway {
namespace {
using testing::AdsTest;
using Entries = std::vector<std::string>;

class PresentationTest : public AdsTest {
 protected:
  // The amount is cut to a whole number so that the entry reads "reward coins 25" without
  // decimals.
  std::function<void(const Reward&)> NoteReward() {
    return [this](const Reward& r) { journal.Note("reward " + r.type + " " + std::to_string(int(r.amount))); };
  }
};

TEST_F(PresentationTest, HeadlessPresenterWatchesARewardedAdvertToItsEnd) {
  auto ad = LoadNow<RewardedAd>("coins");
  ASSERT_NE(ad, nullptr);
  Watch(*ad);
  ad->Show(NoteReward());
  // The advert is on screen as soon as Show returns, while its events wait for the next frame.
  ASSERT_TRUE(net().onScreen());
  EXPECT_EQ(net().onScreen()->kind, AdKind::Rewarded);
  EXPECT_EQ(net().onScreen()->unitId, "coins");
  Frames(1);
  EXPECT_EQ(journal.entries(), (Entries{"opened", "impression", "paid 4200 EUR"}));
  // With the frame before it this comes to just under five seconds, and the 0.2 below goes past
  // them. The reward must come before the closing.
  RunFor(4.9);
  EXPECT_EQ(journal.entries().size(), 3u) << "still watching";
  RunFor(0.2);
  EXPECT_EQ(journal.entries(), (Entries{"opened", "impression", "paid 4200 EUR", "reward coins 25", "closed"}));
  // The events are sent from the network's thread, so handlers can't count on running on the main
  // one.
  EXPECT_FALSE(journal.sawMainThread());
  EXPECT_FALSE(net().onScreen());
  EXPECT_FALSE(ad->CanShow()) << "an advert shows once";
}

TEST_F(PresentationTest, InterstitialsEndWithoutAReward) {
  auto ad = LoadNow<InterstitialAd>("fast");
  Watch(*ad);
  ad->Show();
  RunFor(5.1);
  EXPECT_EQ(journal.entries(), (Entries{"opened", "impression", "paid 1000 USD", "closed"}));
}

TEST_F(PresentationTest, ScriptedWatchPaysAndScriptedCloseDoesNot) {
  // Replaces the presenter that ends adverts by itself; the 30 seconds below would otherwise see
  // this one closed.
  net().SetPresenter(std::make_unique<ScriptedPresenter>());
  struct Case {
    bool watch;
    Entries tail;
  } cases[] = {{true, {"reward coins 25", "closed"}}, {false, {"closed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watch ? "ad-watch" : "ad-close");
    // Both rows write to the same journal, so the first one's entries have to go before the second
    // is compared.
    journal.Clear();
    auto ad = LoadNow<RewardedInterstitialAd>("coins");
    ASSERT_NE(ad, nullptr);
    Watch(*ad);
    ad->Show(NoteReward());
    RunFor(30);
    ASSERT_TRUE(net().onScreen()) << "a script decides when it ends";
    EXPECT_EQ(net().onScreen()->kind, AdKind::RewardedInterstitial);
    EXPECT_TRUE(net().screen().Click());
    // Watching to the end and closing both take the advert off the screen, but only watching pays
    // the reward.
    EXPECT_TRUE(c.watch ? net().screen().WatchToEnd() : net().screen().Close());
    Frames(1);
    Entries expected{"opened", "impression", "paid 4200 EUR", "clicked"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(journal.entries(), expected);
  }
  EXPECT_FALSE(net().screen().Close()) << "nothing on screen";
  EXPECT_TRUE(Logged("no advert is on screen"));
}

TEST_F(PresentationTest, ShowsThatCannotHappenReportFailedToShow) {
  net().SetPresenter(std::make_unique<ScriptedPresenter>());
  auto first = LoadNow<InterstitialAd>("fast");
  auto second = LoadNow<InterstitialAd>("fast");
  // Only the second advert is watched, so the opening of the first adds nothing to the journal and
  // the refusal stands alone.
  Watch(*second);
  first->Show();
  second->Show();
  Frames(1);
  EXPECT_EQ(journal.entries(), Entries{"failed 0"}) << "one advert on screen at a time";
  net().screen().Close();
  Frames(1);
  journal.Clear();

  first->Show();
  Frames(1);
  EXPECT_FALSE(net().onScreen()) << "a shown advert cannot come back";

  AppStateEventNotifier::Notify(AppVisibility::Background);
  second->Show();
  Frames(1);
  EXPECT_EQ(journal.entries(), Entries{"failed 3"}) << "no shows while the app is in the background";
  // Back to the foreground first; otherwise the background would refuse the next show and the test
  // would say nothing about destroyed adverts.
  AppStateEventNotifier::Notify(AppVisibility::Foreground);

  journal.Clear();
  auto destroyed = LoadNow<InterstitialAd>("fast");
  // Watched before it is destroyed, so an empty journal means that no event was sent, not that
  // nobody was listening.
  Watch(*destroyed);
  destroyed->Destroy();
  destroyed->Show();
  Frames(2);
  EXPECT_TRUE(journal.entries().empty()) << "a destroyed advert sends nothing";
  EXPECT_FALSE(net().onScreen());
}

// The player switches adverts off while one is loaded and waiting: it is not
// shown until they are back on.
TEST_F(PresentationTest, AnAdvertLoadedBeforeAdvertsWentOffWaitsUnshown) {
  auto ad = LoadNow<InterstitialAd>("fast");
  ASSERT_TRUE(ad && ad->CanShow());
  Watch(*ad);
  // The switch also holds back adverts that are already loaded. The refused show doesn't use the
  // advert up, which is why the same object can be shown further down.
  net().SetNoFillEverywhere(true);
  EXPECT_FALSE(ad->CanShow());
  ad->Show();
  Frames(1);
  EXPECT_EQ(journal.entries(), Entries{"failed 2"});
  EXPECT_FALSE(net().onScreen());
  EXPECT_TRUE(Logged("Adverts are switched off."));

  journal.Clear();
  net().SetNoFillEverywhere(false);
  ASSERT_TRUE(ad->CanShow());
  ad->Show();
  Frames(1);
  EXPECT_TRUE(net().onScreen()) << "back on, the advert loaded earlier shows";
}

TEST_F(PresentationTest, EventsOfAnAdvertDestroyedOnScreenStop) {
  auto ad = LoadNow<InterstitialAd>("fast");
  Watch(*ad);
  ad->Show();
  Frames(1);
  // The opening events have already arrived. The closing would be due after five seconds, so the
  // wait shows that destroying the advert stops it as well as clearing the screen.
  ad->Destroy();
  RunFor(5.1);
  EXPECT_EQ(journal.entries(), (Entries{"opened", "impression", "paid 1000 USD"}));
  EXPECT_FALSE(net().onScreen());
}

TEST_F(PresentationTest, AppOpenAdvertsExpireFourHoursAfterLoading) {
  std::shared_ptr<AppOpenAd> ad;
  AppOpenAd::Load("fast", AdOrientation::LandscapeLeft, AdRequest{},
                  [&](std::shared_ptr<AppOpenAd> loaded, std::optional<AdError>) { ad = loaded; });
  // The advert comes through the callback, some time after Load returns, so the clock has to run
  // before the pointer is used.
  RunFor(0.6);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->orientation(), AdOrientation::LandscapeLeft);
  double loadedAt = ad->loadedAt();
  // One long frame takes the clock to a second before the limit, 14399 s after loading. The next
  // frame of 1.01 s passes it by a hundredth, so both sides are tested without running hours of
  // frames.
  World::Get().Frame(loadedAt + 4 * 3600.0 - 1.0 - Time::realtimeSinceStartup());
  EXPECT_TRUE(ad->CanShow());
  World::Get().Frame(1.01);
  EXPECT_FALSE(ad->CanShow());
  Watch(*ad);
  ad->Show();
  Frames(1);
  EXPECT_EQ(journal.entries(), Entries{"failed 2"});
}

// Gives the notifier a member function to call; the function and the object together make up the
// handler it compares.
struct AppStateListener {
  testing::Journal* journal;
  void Changed(AppVisibility v) { journal->Note(v == AppVisibility::Foreground ? "foreground" : "background"); }
};

TEST_F(PresentationTest, AppStateChangesReachSubscribersOnceOnTheNetworkThread) {
  AppStateListener listener{&journal};
  AppStateEventNotifier::AppStateChanged().Subscribe<&AppStateListener::Changed>(&listener);
  AppStateEventNotifier::AppStateChanged().Subscribe<&AppStateListener::Changed>(&listener);
  EXPECT_EQ(AppStateEventNotifier::AppStateChanged().size(), 1u) << "an equal handler attaches once";
  AppStateEventNotifier::Notify(AppVisibility::Background);
  // The network's own state changes at once, while subscribers hear of it in the next frame.
  EXPECT_FALSE(net().foreground());
  EXPECT_TRUE(journal.entries().empty()) << "delivered at the next frame";
  Frames(1);
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  Frames(1);
  EXPECT_EQ(journal.entries(), (Entries{"background", "foreground"}));
  EXPECT_FALSE(journal.sawMainThread());
  // The listener lives on this test's stack and the notifier outlasts it, so it has to be taken
  // off before the test ends. The count staying at two shows that it no longer hears anything.
  AppStateEventNotifier::AppStateChanged().Unsubscribe<&AppStateListener::Changed>(&listener);
  AppStateEventNotifier::Notify(AppVisibility::Background);
  Frames(1);
  EXPECT_EQ(journal.entries().size(), 2u);
}

}  // namespace
}  // namespace busway
