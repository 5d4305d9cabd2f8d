#pragma once
// OzmetAdsManager: the static door through which game code asks for adverts
// without holding the services object. Every call writes its line under TAG,
// then hands over to CSUtility::Instance() if there is one; pacing, fallbacks
// and availability are the services object's to decide. Main thread only.

#include <functional>
#include <string_view>

#include "sdk/ads/ad_size.h"

namespace busway {

class OzmetAdsManager {
 public:
  using Callback = std::function<void()>;
  static constexpr std::string_view TAG = "Ozmet Plugin::";

  OzmetAdsManager() = delete;

  // The last consent given to InitializeAds.
  static inline bool m_consent = false;
  // Nothing sets it: whether the network is up is the services object's to say.
  static inline bool isInitialized = false;
  static bool IsInitialized() { return isInitialized; }

  static void log(std::string_view msg);

  // Records the consent and passes it on to the services object, so a
  // declined consent makes its later requests non-personalised. callBack is
  // not run: the services object starts the network itself.
  static void InitializeAds(bool consent, Callback callBack);
  static void ShowBannerAd(AdSize adSize, int bannerPosition);
  static void HideBannerAd();
  // The big banner is always a medium rectangle; adSize is not passed on.
  static void ShowRectBanner(AdSize adSize, int bannerPosition);
  static void HideLargeBanner();
  // noVideoAvailable is not used: a refusal is logged by the services object.
  static void ShowRewardedAd(Callback callback, Callback noVideoAvailable);
  // Whether ShowRewardedAd would play a video now, so a control can grey.
  static bool IsRewardedAdReady();
  static void ShowInterstitialAd();
  // Rewarded interstitials are asked for on CSUtility directly.
  static bool isRewardedInterAdAvailable() { return false; }
};

}  // namespace busway
