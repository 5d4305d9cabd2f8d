/*
 * Checks that the static calls of OzmetAdsManager write their log line and pass the request on to
 * the CSUtility object in the scene, or do nothing more if there is none. StartServices builds
 * that object and waits until its adverts are ready; the scripted presenter then keeps a
 * full-screen advert up until the test ends it. Requests are followed into the ad network's
 * banners, screen and load history, and the services' own fields show how pacing and consent were
 * applied.
 */
#include "game/services/facade/ozmet_ads_manager.h"

#include <gtest/gtest.h>

#include "game/services/cs_utility.h"
#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class OzmetAdsManagerTest : public testing::EngineTest {
 protected:
  // A started services object with one unit id per kind, every load filling.
  CSUtility* StartServices() {
    EmptyScene();
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    CSUtility* s = GameObject::Create("Services")->AddComponent<CSUtility>();
    // These switches and ids are set before initialisation so that it uses them. With the remote
    // fetch off, no remote value can replace them during the test, and with triple ids off the low
    // id of each kind is enough.
    s->GetValuesFromFirebase = false;
    s->UseTrippleIDs = false;
    s->EnableCrossPromo = false;
    s->EnableRewardedInterestitial = false;
    s->SimpleBannerIdLow = "banner";
    s->BigBannerIdLow = "big-banner";
    s->InterestitialIdLow = "inter";
    s->RewardedVideoIdLow = "rewarded";
    s->initCSUtility(true, AdSize::Banner(), 2, false);
    // Loads need time to finish, since several tests show an advert at once and would otherwise
    // find none ready.
    RunFor(2);
    EXPECT_TRUE(s->AdsSDKInitialized);
    return s;
  }
  // Returns copies in request order, so back() is the newest request and a result stays valid
  // while further loads are made.
  static std::vector<LoadRecord> LoadsOf(const std::string& unit) {
    std::vector<LoadRecord> out;
    for (const LoadRecord& r : AdNetwork::Get().loadHistory()) {
      if (r.unitId == unit) out.push_back(r);
    }
    return out;
  }
};

TEST_F(OzmetAdsManagerTest, EveryCallLogsItsLineEvenWithoutServices) {
  EmptyScene();
  bool ran = false;
  OzmetAdsManager::InitializeAds(true, [&] { ran = true; });
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), 2);
  OzmetAdsManager::HideBannerAd();
  OzmetAdsManager::ShowRectBanner(AdSize::MediumRectangle(), 3);
  OzmetAdsManager::HideLargeBanner();
  OzmetAdsManager::ShowRewardedAd([&] { ran = true; }, [&] { ran = true; });
  OzmetAdsManager::ShowInterstitialAd();
  Frames(3);
  // Seven calls give eight lines, because InitializeAds writes one before and one after its work.
  // The order is compared too.
  std::vector<std::string> expected = {
      "Ozmet Plugin::Initialize Calling",  "Ozmet Plugin::Initialize Called",   "Ozmet Plugin::ShowBanner Called",
      "Ozmet Plugin::HideBanner Called",   "Ozmet Plugin::ShowLargeBanner Called",
      "Ozmet Plugin::HideLargeBanner Called", "Ozmet Plugin::RewardedAd Called", "Ozmet Plugin::InterstitialAd Called"};
  std::vector<std::string> facadeLines;
  for (const std::string& line : log_->Lines()) {
    // Finding the prefix at position 0 keeps only the facade's own lines and drops what the engine
    // or services may log.
    if (line.rfind("Ozmet Plugin::", 0) == 0) facadeLines.push_back(line);
  }
  EXPECT_EQ(facadeLines, expected);
  EXPECT_FALSE(ran) << "no action runs without a services object";
  // Consent is stored on the facade itself, so it is kept even when no services object is there to
  // receive it.
  EXPECT_TRUE(OzmetAdsManager::m_consent);
  EXPECT_FALSE(OzmetAdsManager::IsInitialized());
  EXPECT_TRUE(AdNetwork::Get().loadHistory().empty());
}

TEST_F(OzmetAdsManagerTest, BannersReachTheServicesAndTheRectangleIsAlwaysAMediumRectangle) {
  StartServices();
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), 1);
  // A plain banner size is passed on purpose: the facade must replace it with the medium
  // rectangle. Position 3 becomes TopRight, while 1 in the call above becomes Bottom.
  OzmetAdsManager::ShowRectBanner(AdSize::Banner(), 3);
  RunFor(2);
  auto banners = AdNetwork::Get().banners();
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0].unitId, "banner");
  EXPECT_EQ(banners[0].size, AdSize::Banner());
  EXPECT_EQ(banners[0].placement.anchor, AdPosition::Bottom);
  EXPECT_EQ(banners[1].unitId, "big-banner");
  EXPECT_EQ(banners[1].size, AdSize::MediumRectangle());
  EXPECT_EQ(banners[1].placement.anchor, AdPosition::TopRight);
  EXPECT_TRUE(banners[0].visible && banners[1].visible);

  OzmetAdsManager::HideLargeBanner();
  OzmetAdsManager::HideBannerAd();
  Frames(2);
  for (const BannerSnapshot& b : AdNetwork::Get().banners()) EXPECT_FALSE(b.visible) << b.unitId;
}

TEST_F(OzmetAdsManagerTest, RewardedActionRunsOnceAfterTheVideoPaysAndNoVideoActionNever) {
  StartServices();
  int paid = 0, noVideo = 0;
  OzmetAdsManager::ShowRewardedAd([&] { ++paid; }, [&] { ++noVideo; });
  ASSERT_TRUE(AdNetwork::Get().onScreen().has_value());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Rewarded);
  // Frames pass with the video still up, so an action started at show time and not on payment
  // would be caught here.
  Frames(2);
  EXPECT_EQ(paid, 0) << "nothing before the video has paid out";
  AdNetwork::Get().screen().WatchToEnd();
  // More frames than the payout needs, so that a second run of the action would be counted.
  Frames(6);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(noVideo, 0);
  EXPECT_FALSE(OzmetAdsManager::isRewardedInterAdAvailable());
}

TEST_F(OzmetAdsManagerTest, AVideoThatCannotBeShownRunsNeitherAction) {
  CSUtility* services = StartServices();
  ASSERT_NE(services->rewardedVideoAd, nullptr);
  // Shown directly on the held object, bypassing the facade, so the services still hold a video
  // that has already been used.
  services->rewardedVideoAd->Show(nullptr);  // spent: a held video can show once
  AdNetwork::Get().screen().Close();
  Frames(2);
  int paid = 0, noVideo = 0;
  // With a used video still held, neither callback may run, not even the one for a missing video.
  OzmetAdsManager::ShowRewardedAd([&] { ++paid; }, [&] { ++noVideo; });
  RunFor(2);
  EXPECT_EQ(paid + noVideo, 0);
  EXPECT_FALSE(AdNetwork::Get().screen().busy());
}

TEST_F(OzmetAdsManagerTest, InterstitialRequestReachesTheServicesWhichPaceIt) {
  CSUtility* services = StartServices();
  for (double sinceLastAdvert : {10.0, 31.0}) {
    SCOPED_TRACE(sinceLastAdvert);
    // With the interval at its editor value of 30, 10 s is too soon and 31 s is enough.
    bool paced = sinceLastAdvert > services->adTimerInter;
    services->lastAdShownTime = Time::UtcNow() - sinceLastAdvert;
    // The second pass expects the refusal line to be absent, so the one from the first pass must
    // go.
    log_->Clear();
    OzmetAdsManager::ShowInterstitialAd();
    Frames(2);
    EXPECT_TRUE(Logged("Ozmet Plugin::InterstitialAd Called"));
    EXPECT_EQ(Logged("CustomUtilitiesSettings: Cannot Show Ads because of time."), !paced);
    auto onScreen = AdNetwork::Get().onScreen();
    ASSERT_EQ(onScreen.has_value(), paced);
    if (paced) {
      EXPECT_EQ(onScreen->kind, AdKind::Interstitial);
      EXPECT_EQ(onScreen->unitId, "inter");
      // The refused request of the first pass must not have been counted.
      EXPECT_EQ(services->adCounter, 1);
      EXPECT_TRUE(services->AdShowingAtTheMoment);
    }
  }
}

TEST_F(OzmetAdsManagerTest, DeclinedConsentMakesLaterRequestsNonPersonalised) {
  CSUtility* services = StartServices();
  ASSERT_FALSE(LoadsOf("inter").empty());
  EXPECT_EQ(LoadsOf("inter").back().request.Extra("npa"), "0");

  OzmetAdsManager::InitializeAds(false, nullptr);
  EXPECT_FALSE(OzmetAdsManager::m_consent);
  EXPECT_FALSE(services->_Consent);
  // Consent applies from the next request on; the interstitial already held was requested with
  // "0", so a new load is needed to see the change. One frame is enough, as only the request is
  // read and not its fill.
  services->loadInterestitials();
  Frames(1);
  EXPECT_EQ(LoadsOf("inter").back().request.Extra("npa"), "1");
}

}  // namespace
}  // namespace busway
