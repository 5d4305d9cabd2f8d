// Starting the advertising network: consent, test mode, the platform's
// quality-control class, the cross-promotion data and the first loads.

#include "engine/core/log.h"
#include "game/services/cs_utility.h"
#include "sdk/bridge/bridge.h"

namespace busway {
namespace {
// The network's published test units: they always fill.
constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/3419835294";
}  // namespace

void CSUtility::initCSUtility(bool PersonalizedContent, AdSize DefaultBannerSize, int DefaultBannerPosition,
                              bool isDefaultBannerAdaptive) {
  Log::Info("SDK VERSION: " + sdkVersion);
  _Consent = PersonalizedContent;
  CurrentBannerTypeIsAdaptive = isDefaultBannerAdaptive;
  CurrentSimpleBannerSize = DefaultBannerSize;
  CurrentSimpleBannerPosition = DefaultBannerPosition;
  initAdsSDKs();
}

void CSUtility::ApplyTestIds() {
  for (std::string* id : {&SimpleBannerIdHigh, &SimpleBannerIdMed, &SimpleBannerIdLow, &BigBannerIdHigh,
                          &BigBannerIdMed, &BigBannerIdLow}) {
    *id = kTestBanner;
  }
  for (std::string* id : {&InterestitialIdHigh, &InterestitialIdMed, &InterestitialIdLow}) *id = kTestInterstitial;
  for (std::string* id : {&RewardedInterestitialIdHigh, &RewardedInterestitialIdMed, &RewardedInterestitialIdLow}) {
    *id = kTestRewardedInterstitial;
  }
  for (std::string* id : {&RewardedVideoIdHigh, &RewardedVideoIdMed, &RewardedVideoIdLow}) *id = kTestRewarded;
  for (std::string* id : {&OpenAdIDHigh, &OpenAdIDMed, &OpenAdIDLow}) *id = kTestAppOpen;
}

void CSUtility::initAdsSDKs() {
  if (AdsSDKInitialized) return;
  if (EnableTestMode) ApplyTestIds();
  if (EnableQualityControl) {
    PlatformClass qualityControl("QualityControl");
    qualityControl.CallStatic("create");
    qualityControl.CallStatic("start");
    log("QC Started");
  }
  if (!_Consent) {
    RequestConfiguration configuration = AdNetwork::Get().requestConfiguration();
    configuration.sameAppKeyEnabled = false;
    AdNetwork::Get().SetRequestConfiguration(configuration);
    log("Personalized Ads Disabled.");
  }
  Ref<CSUtility> self = this;
  AdNetwork::Get().Initialize([self](const InitializationStatus&) {
    OnMain(self, [](CSUtility& s) { s.OnAdsSdkInitialized(); });
  });
  fetchCPData();
  WireCrossPromoButtons();
}

void CSUtility::OnAdsSdkInitialized() {
  // A second initAdsSDKs before the first completion starts the network again;
  // its completion must not load every advert a second time.
  if (AdsSDKInitialized) return;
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
