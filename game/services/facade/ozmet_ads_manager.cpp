/*
 * Forwards static advert calls to the CSUtility object, fetched afresh on each call. While there
 * is none, a request goes no further than its log line and the readiness query answers false;
 * InitializeAds still records the consent. Nothing is queued for later, so a reward callback
 * passed in then is dropped without being run.
 */
#include "game/services/facade/ozmet_ads_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "game/services/cs_utility.h"

namespace busway {

namespace {
// Registration happens during static initialisation; the comma expression yields true whatever
// Register returns. The lambda puts both flags back to false on a reset.
const bool kRegistered = (StaticState::Register("OzmetAdsManager",
                                                [] {
                                                  OzmetAdsManager::m_consent = false;
                                                  OzmetAdsManager::isInitialized = false;
                                                }),
                          true);
}  // namespace

// TAG ends without a space, so a line reads "Ozmet Plugin::ShowBanner Called".
void OzmetAdsManager::log(std::string_view msg) { Log::Info(std::string(TAG) + std::string(msg)); }

void OzmetAdsManager::InitializeAds(bool consent, Callback /*callBack*/) {
  (void)kRegistered;
  log("Initialize Calling");
  m_consent = consent;
  // Careful: the services object was started with personalised adverts; a
  // player who declines must not keep getting them.
  if (CSUtility* services = CSUtility::Instance()) services->_Consent = consent;
  log("Initialize Called");
}

void OzmetAdsManager::ShowBannerAd(AdSize adSize, int bannerPosition) {
  log("ShowBanner Called");
  if (CSUtility* services = CSUtility::Instance()) services->ShowBanner(adSize, bannerPosition, false);
}

void OzmetAdsManager::HideBannerAd() {
  log("HideBanner Called");
  if (CSUtility* services = CSUtility::Instance()) services->hideBanner();
}

void OzmetAdsManager::ShowRectBanner(AdSize /*adSize*/, int bannerPosition) {
  log("ShowLargeBanner Called");
  if (CSUtility* services = CSUtility::Instance()) services->showBigBanner(bannerPosition);
}

void OzmetAdsManager::HideLargeBanner() {
  log("HideLargeBanner Called");
  if (CSUtility* services = CSUtility::Instance()) services->hideBigBanner();
}

void OzmetAdsManager::ShowRewardedAd(Callback callback, Callback /*noVideoAvailable*/) {
  log("RewardedAd Called");
  if (CSUtility* services = CSUtility::Instance()) services->showRewardedVideoAds(std::move(callback), nullptr);
}

bool OzmetAdsManager::IsRewardedAdReady() {
  CSUtility* services = CSUtility::Instance();
  // The order matters: null is ruled out first, and an SDK that is not initialised answers false
  // before availability is asked.
  return services && services->AdsSDKInitialized && services->isRewardedVideoAdAvailable();
}

void OzmetAdsManager::ShowInterstitialAd() {
  log("InterstitialAd Called");
  if (CSUtility* services = CSUtility::Instance()) services->ShowInterestitial();
}

}  // namespace busway
