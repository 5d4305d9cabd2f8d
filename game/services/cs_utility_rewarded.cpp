// Rewarded video and rewarded interstitial. The network's threads only raise
// the reward flags; Update hands the rewards to the game on the main thread.

#include <fmt/format.h>

#include "engine/core/time.h"
#include "game/services/cs_utility.h"

namespace busway {

void CSUtility::showRewardedVideoAds(Callback rewardedAdCompleted, Callback rewardedFailedCallback) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init function.");
    return;
  }
  if (!rewardedVideoAd) {
    log("Rewarded Ad is Null or SDK Not Initialized, Returning.");
    return;
  }
  if (!rewardedVideoAd->CanShow()) {
    if (rewardedFailedCallback) rewardedFailedCallback();
    loadRewardedVideoAds();
    return;
  }
  // A reward earned by an earlier advert is never paid for this one.
  rewardedVideoAdisCompleted = false;
  // The flag is raised through the main-thread queue, in order before the
  // close, so the network's thread never reaches into a component that a
  // teardown may already have taken away.
  Ref<CSUtility> self = this;
  rewardedVideoAd->Show([self](const Reward&) {
    OnMain(self, [](CSUtility& s) { s.rewardedVideoAdisCompleted = true; });
  });
  rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
}

bool CSUtility::isRewardedVideoAdAvailable() const { return rewardedVideoAd && rewardedVideoAd->CanShow(); }

void CSUtility::loadRewardedVideoAds() {
  if (rewardedVideoAd) rewardedVideoAd->Destroy();
  currentRewardVideoAdID = UnitFor(currentRewardedAdID, RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow);
  RewardedAdRequest = NpaRequest();
  Ref<CSUtility> self = this;
  RewardedAd::Load(currentRewardVideoAdID, *RewardedAdRequest,
                   [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                     OnMain(self, [ad, error](CSUtility& s) { s.OnRewardedLoaded(ad, error); });
                   });
}

void CSUtility::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
  if (!error && ad) {
    rewardedVideoAd = ad;
    log("HandleRewardedVideoAdLoaded event received");
    AttachRewardedHandlers(ad);
    return;
  }
  log(error ? "HandleRewardedAdFailedToLoad event received with message: " + error->message
            : "HandleRewardedAdFailedToLoad event received");
  if (!UseTrippleIDs) {
    log("Tripple Ads Not Enabled. Discontinuing RewardedAds");
    logSimpleEvent("SDK_RewardedVideoFailedtoLoad");
    return;
  }
  log("Starting Tripple Ads Configuration.");
  ++currentRewardedAdID;
  if (currentRewardedAdID <= 3) {
    loadRewardedVideoAds();
    log("Loading RewardedVideoAd No." + std::to_string(currentRewardedAdID));
    return;
  }
  currentRewardedAdID = 1;
  log("Tried 3 RewardedAds, None Available.");
  logSimpleEvent("SDK_3_RewardedVideoFailtoLoad");
}

void CSUtility::AttachRewardedHandlers(const std::shared_ptr<RewardedAd>& ad) {
  Ref<CSUtility> self = this;
  ad->onOpened.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("HandleRewardedAdOpening event received");
      s.lastAdShownTime = Time::UtcNow();
      s.AdShowingAtTheMoment = true;
    });
  });
  ad->onClosed.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("HandleRewardedVideoAdClosed event received");
      s.lastAdShownTime = Time::UtcNow();
      s.currentRewardedAdID = 1;
      s.loadRewardedVideoAds();
      s.AdShowingAtTheMoment = false;
      s.rewardedVideoAdClosed = true;
    });
  });
  ad->onImpression.Add([self] {
    OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdImpressionRecorded event received"); });
  });
  ad->onClicked.Add(
      [self] { OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdClicked event received"); }); });
  ad->onFailedToShow.Add([self](const AdError& e) {
    OnMain(self, [message = e.message](CSUtility& s) {
      s.log("HandleRewardedAdFailedToShow event received with message: " + message);
    });
  });
  // Revenue is logged only: it arrives as soon as the advert opens, so it says
  // nothing about whether the viewer earned the reward.
  ad->onPaid.Add([self](const AdValue& v) {
    OnMain(self, [v](CSUtility& s) {
      s.log(fmt::format("{0} (currency: {1}, value: {2}", "HandleRewardedAdPaid event received", v.currencyCode,
                        v.valueMicros));
    });
  });
}

void CSUtility::showRewardedIntertitial(Callback rewardedInterestitalCompleted, Callback rewardedInterestitalNotCompleted,
                                        Callback rewardedInterFailedCallback) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
  rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
  if (!EnableRewardedInterestitial) {
    log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
    return;
  }
  log("Calling Rewarded Intertitial.");
  if (rewardedInterstitialAd) {
    rewardedInterAdCompleted = false;  // a reward belongs to the advert that earned it
    Ref<CSUtility> self = this;
    rewardedInterstitialAd->Show([self](const Reward&) {
      OnMain(self, [](CSUtility& s) { s.rewardedInterAdCompleted = true; });
    });
    return;
  }
  if (rewardedInterFailedCallback) rewardedInterFailedCallback();
  log("rewardedInterstitialAd is Null");
  currentRewardedInterID = 1;
  loadRewardedInterestitial();
}

void CSUtility::showRewardedIntertitial(Callback rewardedInterestitalCompleted, std::string mesg,
                                        bool IsshowIntersitial) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  if (!rewardedInter) return;
  rewardedInter->gameObject()->SetActive(true);
  rewardedInter->ShowRewardedIntersitital(std::move(rewardedInterestitalCompleted), std::move(mesg),
                                          IsshowIntersitial);
}

bool CSUtility::isRewardedIntertitialAvailable() const {
  return rewardedInterstitialAd && rewardedInterstitialAd->CanShow();
}

void CSUtility::loadRewardedInterestitial() {
  RewardedInterRequest = NpaRequest();
  std::string unit = UnitFor(currentRewardedInterID, RewardedInterestitialIdHigh, RewardedInterestitialIdMed,
                             RewardedInterestitialIdLow);
  Ref<CSUtility> self = this;
  RewardedInterstitialAd::Load(unit, *RewardedInterRequest,
                               [self](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
                                 OnMain(self, [ad, error](CSUtility& s) { s.adLoadCallback(ad, error); });
                               });
}

void CSUtility::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
  if (error || !ad) {
    log("Error in Loading adLoadCallback: " + (error ? error->message : std::string()));
    if (!UseTrippleIDs) {
      currentRewardedInterID = 1;
      log("Halting Tripple Rewarded Inters: Its disabled.");
      return;
    }
    ++currentRewardedInterID;
    if (currentRewardedInterID <= 3) {
      loadRewardedInterestitial();
      log("Showing RewardedInter No." + std::to_string(currentRewardedInterID));
      return;
    }
    currentRewardedInterID = 1;
    log("Tried 3 RewardedInters, None Available.");
    return;
  }
  rewardedInterstitialAd = ad;
  AttachRewardedInterHandlers(ad);
}

void CSUtility::AttachRewardedInterHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  Ref<CSUtility> self = this;
  ad->onFailedToShow.Add([self](const AdError& e) {
    OnMain(self, [message = e.message](CSUtility& s) {
      s.log("Rewarded interstitial ad has failed to present. " + message);
    });
  });
  ad->onOpened.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("Rewarded interstitial ad has presented.");
      s.lastAdShownTime = Time::UtcNow();
      s.AdShowingAtTheMoment = true;
    });
  });
  ad->onClosed.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("Rewarded interstitial ad has dismissed presentation.");
      s.currentRewardedInterID = 1;
      s.lastAdShownTime = Time::UtcNow();
      s.loadRewardedInterestitial();
      s.AdShowingAtTheMoment = false;
      s.rewardedInterAdClosed = true;
    });
  });
  ad->onPaid.Add([self](const AdValue&) {
    OnMain(self, [](CSUtility& s) { s.log("Rewarded interstitial ad has received a paid event."); });
  });
}

}  // namespace busway
