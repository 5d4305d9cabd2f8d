// Starting the advertising network: consent, test mode, the platform's
// quality-control class, the cross-promotion data and the first loads.

#include "engine/core/log.h"
#include "game/services/cs_utility.h"
#include "sdk/ads/ads.h"
#include "sdk/bridge/bridge.h"

namespace busway {
// Stores the consent and the banner defaults, then starts the network. Completion comes later,
// through OnMain, in OnAdsSdkInitialized, which sets AdsSDKInitialized and starts the first loads;
// until then the banner and interstitial show methods refuse to work. The campaign pictures do not
// wait for the network. Configuration values have to be in place before the call, because test
// mode overwrites the advert ids and the loads read them.
void CSUtility::initCSUtility(bool PersonalizedContent, AdSize DefaultBannerSize, int DefaultBannerPosition,
                              bool isDefaultBannerAdaptive) {
  Log::Info("SDK VERSION: " + sdkVersion);
  _Consent = PersonalizedContent;
  CurrentBannerTypeIsAdaptive = isDefaultBannerAdaptive;
  CurrentSimpleBannerSize = DefaultBannerSize;
  CurrentSimpleBannerPosition = DefaultBannerPosition;
  initAdsSDKs();
}

// The network publishes a test unit per advert kind; they always fill.
void CSUtility::ApplyTestIds() {
  const AdNetworkConfig& network = AdNetwork::Get().config();
  const std::string testBanner = network.TestUnitId(AdKind::Banner);
  const std::string testInterstitial = network.TestUnitId(AdKind::Interstitial);
  const std::string testRewardedInterstitial = network.TestUnitId(AdKind::RewardedInterstitial);
  const std::string testRewarded = network.TestUnitId(AdKind::Rewarded);
  const std::string testAppOpen = network.TestUnitId(AdKind::AppOpen);
  // All steps of a chain get the same unit, and the configured ids are overwritten in place, so
  // they cannot be had back from this object.
  for (std::string* id : {&SimpleBannerIdHigh, &SimpleBannerIdMed, &SimpleBannerIdLow, &BigBannerIdHigh,
                          &BigBannerIdMed, &BigBannerIdLow}) {
    *id = testBanner;
  }
  for (std::string* id : {&InterestitialIdHigh, &InterestitialIdMed, &InterestitialIdLow}) *id = testInterstitial;
  for (std::string* id : {&RewardedInterestitialIdHigh, &RewardedInterestitialIdMed, &RewardedInterestitialIdLow}) {
    *id = testRewardedInterstitial;
  }
  for (std::string* id : {&RewardedVideoIdHigh, &RewardedVideoIdMed, &RewardedVideoIdLow}) *id = testRewarded;
  for (std::string* id : {&OpenAdIDHigh, &OpenAdIDMed, &OpenAdIDLow}) *id = testAppOpen;
}

void CSUtility::initAdsSDKs() {
  // The flag is set on completion, not here, so a second call made before that passes this test.
  if (AdsSDKInitialized) return;
  // Done before Initialize, so the loads that follow completion already use the test ids.
  if (EnableTestMode) ApplyTestIds();
  if (EnableQualityControl) {
    PlatformClass qualityControl("QualityControl");
    qualityControl.CallStatic("create");
    qualityControl.CallStatic("start");
    log("QC Started");
  }
  if (!_Consent) {
    // The current configuration is read, changed in one field and written back, which keeps its
    // other settings. This happens before Initialize, so the network starts with it.
    RequestConfiguration configuration = AdNetwork::Get().requestConfiguration();
    configuration.sameAppKeyEnabled = false;
    AdNetwork::Get().SetRequestConfiguration(configuration);
    log("Personalized Ads Disabled.");
  }
  Ref<CSUtility> self = this;
  AdNetwork::Get().Initialize([self](const InitializationStatus&) {
    OnMain(self, [](CSUtility& s) { s.OnAdsSdkInitialized(); });
  });
  // Called without waiting for the completion above, so pictures can arrive before the network is
  // ready.
  fetchCPData();
  WireCrossPromoButtons();
}

void CSUtility::OnAdsSdkInitialized() {
  // A second initAdsSDKs before the first completion starts the network again;
  // its completion must not load every advert a second time.
  if (AdsSDKInitialized) return;
  // Set before the calls below: ShowBanner would otherwise return early and only note that it was
  // called too soon.
  AdsSDKInitialized = true;
  log("Ads SDK Initialized");
  if (EnableBannerOnInit || bannerCalledBeforeInit) {
    ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, CurrentBannerTypeIsAdaptive);
    if (CurrentBannerTypeIsAdaptive) CurrentBannerTypeIsAdaptive = false;
    bannerCalledBeforeInit = false;
    if (SDKInitSuccessCallback) SDKInitSuccessCallback();
  }
  loadInterestitials();
  if (EnableRewardedInterestitial) loadRewardedInterestitial();
  loadRewardedVideoAds();
}

}  // namespace busway
