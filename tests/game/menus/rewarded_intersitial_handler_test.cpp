/*
 * Runs the rewarded offer dialog, which counts down from five seconds and then asks the services
 * for an advert, unless the player accepts early or declines. The reward action given to Open
 * travels through the dialog to the advert, and it is paid for watching, not for the count running
 * out. Tests that expect an advert call StartServices before Open; without services the dialog can
 * only close.
 */
#include "game/menus/rewarded_intersitial_handler.h"

#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/menus/offer_dialog_builder.h"
#include "game/services/cs_utility.h"
#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"
#include "game/state/game_state.h"

namespace busway {
namespace {

class OfferDialogTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    EmptyScene();
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    dialog = BuildRewardedOfferDialog(Canvas::Create("Menu")->gameObject());
  }
  // A started services object holding the dialog, with a rewarded
  // interstitial and an interstitial loaded.
  CSUtility* StartServices() {
    // The fields are filled in before initCSUtility starts the services, and rewardedInter ties
    // this dialog to them. Two seconds of simulated time then let the adverts load.
    services = GameObject::Create("Services")->AddComponent<CSUtility>();
    services->GetValuesFromFirebase = false;
    services->UseTrippleIDs = false;
    services->EnableCrossPromo = false;
    services->InterestitialIdLow = "inter";
    services->RewardedVideoIdLow = "rewarded";
    services->RewardedInterestitialIdLow = "rewarded-inter";
    services->rewardedInter = dialog;
    services->lastAdShownTime -= 3600;  // no pacing wait in these tests
    services->initCSUtility(true, AdSize::Banner(), 2, false);
    RunFor(2);
    EXPECT_TRUE(services->isRewardedIntertitialAvailable());
    return services;
  }
  void Open(std::function<void()> reward, bool fallback) {
    dialog->gameObject()->SetActive(true);
    dialog->ShowRewardedIntersitital(std::move(reward), "GET 2X COINS", fallback);
  }
  std::string Counter() const { return dialog->countertxt->text(); }
  bool Open() const { return dialog->gameObject()->activeInHierarchy(); }
  // Reduces the advert on the screen to its kind, with nullopt for an empty screen, so one
  // comparison covers both.
  static std::optional<AdKind> OnScreen() {
    auto ad = AdNetwork::Get().onScreen();
    return ad ? std::optional<AdKind>(ad->kind) : std::nullopt;
  }

  rewardedIntersitialHandler* dialog = nullptr;
  CSUtility* services = nullptr;
};

TEST_F(OfferDialogTest, CountsDownInRealTimeThenAsksForTheAdvert) {
  StartServices();
  Time::set_timeScale(0);  // a panel holds the game still; the count goes on
  int rewards = 0;
  Open([&] { ++rewards; }, true);
  EXPECT_EQ(dialog->giventxt->text(), "GET 2X COINS");
  EXPECT_EQ(Counter(), "Ads Starting in 5 sec");
  // The readings fall at 0.5, 1.5, 2.5, 3.5 and 4.5 seconds and show 5, 4, 3, 2 and 1, clear of
  // the moments when the text changes. The last step of the loop ends at 5.5, just past the end of
  // the count.
  RunFor(0.5);  // read each text half-way through its second
  for (int shown = 5; shown >= 1; --shown) {
    EXPECT_EQ(Counter(), "Ads Starting in " + std::to_string(shown) + " sec");
    EXPECT_TRUE(Open());
    EXPECT_EQ(OnScreen(), std::nullopt);
    RunFor(1);
  }
  EXPECT_FALSE(Open());
  EXPECT_EQ(OnScreen(), AdKind::RewardedInterstitial);
  EXPECT_EQ(rewards, 0) << "the dialog grants nothing itself";

  AdNetwork::Get().screen().WatchToEnd();
  Frames(3);
  EXPECT_EQ(rewards, 1);
  Frames(10);
  EXPECT_EQ(rewards, 1) << "paid once";
}

TEST_F(OfferDialogTest, AcceptingEarlyAsksAtOnceAndTheCountStops) {
  StartServices();
  int rewards = 0;
  Open([&] { ++rewards; }, false);
  RunFor(1);
  // Set before the press, so that it applies to the advert the press brings up.
  AdNetwork::Get().screen().set_nextEventOrder({.paid = false});
  UiDriver::Click("OfferYes", [this](int n) { Frames(n); });
  EXPECT_FALSE(Open());
  EXPECT_EQ(OnScreen(), AdKind::RewardedInterstitial);
  AdNetwork::Get().screen().Close();  // closed before the end, and no revenue reported: no reward
  // With the second already counted this makes seven, so a count still running would have ended
  // and asked again.
  RunFor(6);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(AdNetwork::Get().onScreen(), std::nullopt) << "the stopped count asks for nothing more";
}

TEST_F(OfferDialogTest, DecliningClosesAtOnceAndFallsBackOnlyWhenAskedTo) {
  StartServices();
  // Both passes share the same services and dialog, so each must leave the screen empty for the
  // next; this is why the interstitial is closed below.
  for (bool fallback : {false, true}) {
    int rewards = 0;
    Open([&] { ++rewards; }, fallback);
    RunFor(2.5);
    // 2.5 seconds are left of the five, and the text rounds them up to 3.
    EXPECT_EQ(Counter(), "Ads Starting in 3 sec");
    UiDriver::Click("OfferNo", [this](int n) { Frames(n); });
    EXPECT_FALSE(Open());
    EXPECT_TRUE(dialog->nothankspressed);
    if (fallback) {
      EXPECT_EQ(OnScreen(), AdKind::Interstitial);
      AdNetwork::Get().screen().Close();
    } else {
      EXPECT_EQ(OnScreen(), std::nullopt);
    }
    RunFor(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_NE(OnScreen(), AdKind::RewardedInterstitial) << "declined: the count never ends in an advert";
  }
}

TEST_F(OfferDialogTest, ReopeningStartsAgainFromFive) {
  Open(nullptr, false);
  RunFor(3);
  // Leaves the flag set and the counter part-way down, the two values that reopening has to
  // restore.
  dialog->noThankspressed();
  Open(nullptr, false);
  EXPECT_FALSE(dialog->nothankspressed);
  // Read before any frame runs, so the counter is still exactly at its start.
  EXPECT_EQ(dialog->timecounter, 5.0f);
  EXPECT_EQ(Counter(), "Ads Starting in 5 sec");
}

TEST_F(OfferDialogTest, WithoutServicesAnAnswerOnlyClosesTheDialog) {
  bool rewarded = false;
  Open([&] { rewarded = true; }, true);
  dialog->yesButtonpressed();
  EXPECT_FALSE(Open());
  EXPECT_EQ(dialog->callback, nullptr) << "the action lives only while the dialog is open";
  // The second way to an answer: the count runs out by itself, with the same result as the press
  // above.
  Open([&] { rewarded = true; }, true);
  RunFor(6);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(rewarded);
  // Not even a load was requested, although the fallback was allowed both times.
  EXPECT_TRUE(AdNetwork::Get().loadHistory().empty());
}

// Needs no fixture, as CountdownText is static. A whole number prints without a decimal part and
// 2.5 keeps its own.
TEST(OfferDialogText, ShortestDecimalSeconds) {
  EXPECT_EQ(rewardedIntersitialHandler::CountdownText(5), "Ads Starting in 5 sec");
  EXPECT_EQ(rewardedIntersitialHandler::CountdownText(2.5f), "Ads Starting in 2.5 sec");
}

}  // namespace
}  // namespace busway
