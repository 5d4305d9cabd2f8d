// Rewarded video and rewarded interstitial. Each show keeps its own account of
// what it earned (RewardTicket, in the RewardLedger); Update hands the rewards
// to the game on the main thread.

#include <utility>

#include <fmt/format.h>

#include "engine/core/time.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
const WaterfallTexts kRewardedVideoWalk{
    "Starting Tripple Ads Configuration.", "Loading RewardedVideoAd No.", false,
    {"Tried 3 RewardedAds, None Available."}, "SDK_3_RewardedVideoFailtoLoad",
    "Tripple Ads Not Enabled. Discontinuing RewardedAds", "SDK_RewardedVideoFailedtoLoad", false};
}  // namespace

void CSUtility::showRewardedVideoAds(Callback rewardedAdCompleted, Callback rewardedFailedCallback) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init function.");
    return;
  }
  if (!rewardedVideoAd) {
    log("Rewarded Ad is Null or SDK Not Initialized, Returning.");
    return;
  }
  // A second tap while a video plays must not touch the one on screen: the
  // request waits for the close and is then served like any other.
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; the rewarded video request waits for its close.");
    waitingRewardedShows_.push_back(
        [this, completed = std::move(rewardedAdCompleted), failed = std::move(rewardedFailedCallback)] {
          showRewardedVideoAds(completed, failed);
        });
    return;
  }
  if (!rewardedVideoAd->CanShow()) {
    if (rewardedFailedCallback) rewardedFailedCallback();
    // The close of the last video already started a load; one is enough.
    if (rewardedVideoLoadsInFlight_ == 0) loadRewardedVideoAds();
    return;
  }
  std::shared_ptr<RewardTicket> ticket = rewardedVideoTicket_;
  ticket->completed = rewardedAdCompleted;
  rewards_.Open(ticket);
  ShowFullScreen(rewardedVideoAd);
  // The reward reaches the ticket through the main-thread queue, so the
  // network's thread never reaches into a component a teardown took away.
  Ref<CSUtility> self = this;
  rewardedVideoAd->Show([self, ticket](const Reward&) {
    OnMain(self, [ticket](CSUtility&) { ticket->earned = true; });
  });
}

bool CSUtility::isRewardedVideoAdAvailable() const { return rewardedVideoAd && rewardedVideoAd->CanShow(); }

void CSUtility::loadRewardedVideoAds() {
  // Only a video never shown is destroyed: one on screen would never send its
  // close, and one just closed may still send its reward.
  if (rewardedVideoAd && !rewardedVideoAd->shown()) rewardedVideoAd->Destroy();
  ++rewardedVideoLoadsInFlight_;
  currentRewardVideoAdID = UnitFor(currentRewardedAdID, RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow);
  RewardedAdRequest = NpaRequest();
  RewardedAd::Load(currentRewardVideoAdID, *RewardedAdRequest,
                   OnMainCall(Ref<CSUtility>(this), &CSUtility::OnRewardedLoaded));
}

void CSUtility::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
  if (rewardedVideoLoadsInFlight_ > 0) --rewardedVideoLoadsInFlight_;
  auto keep = [&] {
    rewardedVideoAd = ad;
    AttachRewardedHandlers(ad);
  };
  AnswerLoad(!error && ad, error,
             {"HandleRewardedVideoAdLoaded event received", "HandleRewardedAdFailedToLoad event received"}, keep,
             kRewardedVideoWalk, currentRewardedAdID, [this] { loadRewardedVideoAds(); });
}

void CSUtility::AttachRewardedHandlers(const std::shared_ptr<RewardedAd>& ad) {
  auto ticket = std::make_shared<RewardTicket>();
  rewardedVideoTicket_ = ticket;
  AttachShowHandlers(ad, {"HandleRewardedAdOpening event received", "HandleRewardedVideoAdClosed event received"},
                     &CSUtility::currentRewardedAdID, &CSUtility::loadRewardedVideoAds, ticket);
  Ref<CSUtility> self = this;
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onImpression.Add([self] {
    OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdImpressionRecorded event received"); });
  });
  ad->onClicked.Add(
      [self] { OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdClicked event received"); }); });
  ad->onFailedToShow.Add([self, ticket, key](const AdError& e) {
    OnMain(self, [message = e.message, ticket, key](CSUtility& s) {
      s.log("HandleRewardedAdFailedToShow event received with message: " + message);
      s.FullScreenEnded(key);
      s.rewards_.Forget(ticket);  // nothing was watched: no action runs
    });
  });
  // A paid event counts as an earned reward.
  ad->onPaid.Add([self, ticket](const AdValue& v) {
    OnMain(self, [v, ticket](CSUtility& s) {
      s.log(fmt::format("{0} (currency: {1}, value: {2}", "HandleRewardedAdPaid event received", v.currencyCode,
                        v.valueMicros));
      ticket->earned = true;
    });
  });
}

namespace {
const WaterfallTexts kRewardedInterWalk{
    "", "Showing RewardedInter No.", false,
    {"Tried 3 RewardedInters, None Available."}, "",
    "Halting Tripple Rewarded Inters: Its disabled.", "", true};
}  // namespace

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
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; the rewarded interstitial request waits for its close.");
    waitingRewardedShows_.push_back([this, completed = rewardedInterCompletedCallBack,
                                     notCompleted = rewardedInterNotCompletedCallBack,
                                     failed = std::move(rewardedInterFailedCallback)] {
      showRewardedIntertitial(completed, notCompleted, failed);
    });
    return;
  }
  log("Calling Rewarded Intertitial.");
  if (rewardedInterstitialAd) {
    std::shared_ptr<RewardTicket> ticket = rewardedInterTicket_;
    if (ticket->shown) {
      // A spent advert: its show fails and owes nothing, and the earlier
      // show's account must not take this request's actions.
      ticket = std::make_shared<RewardTicket>();
    } else {
      // The actions belong to this show from now on, whatever later calls store.
      ticket->completed = std::exchange(rewardedInterCompletedCallBack, nullptr);
      ticket->notCompleted = std::exchange(rewardedInterNotCompletedCallBack, nullptr);
      rewards_.Open(ticket);
    }
    ShowFullScreen(rewardedInterstitialAd);
    Ref<CSUtility> self = this;
    rewardedInterstitialAd->Show([self, ticket](const Reward&) {
      OnMain(self, [ticket](CSUtility&) { ticket->earned = true; });
    });
    return;
  }
  if (rewardedInterFailedCallback) rewardedInterFailedCallback();
  log("rewardedInterstitialAd is Null");
  currentRewardedInterID = 1;
  loadRewardedInterestitial();
}

// This overload shows no advert itself. It activates the rewardedInter object and hands the
// action, the text and the flag over to it; without that object the call does nothing.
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
  RewardedInterstitialAd::Load(unit, *RewardedInterRequest,
                               OnMainCall(Ref<CSUtility>(this), &CSUtility::adLoadCallback));
}

void CSUtility::adLoadCallback(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
  if (error || !ad) {
    log("Error in Loading adLoadCallback: " + (error ? error->message : std::string()));
    NextUnit(kRewardedInterWalk, currentRewardedInterID, [this] { loadRewardedInterestitial(); }, UseTrippleIDs);
    return;
  }
  rewardedInterstitialAd = ad;
  AttachRewardedInterHandlers(ad);
}

void CSUtility::AttachRewardedInterHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  Ref<CSUtility> self = this;
  auto ticket = std::make_shared<RewardTicket>();
  ticket->inter = true;
  rewardedInterTicket_ = ticket;
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onFailedToShow.Add([self, ticket, key](const AdError& e) {
    OnMain(self, [message = e.message, ticket, key](CSUtility& s) {
      s.log("Rewarded interstitial ad has failed to present. " + message);
      s.FullScreenEnded(key);
      s.rewards_.Forget(ticket);
    });
  });
  AttachShowHandlers(ad,
                     {"Rewarded interstitial ad has presented.", "Rewarded interstitial ad has dismissed presentation."},
                     &CSUtility::currentRewardedInterID, &CSUtility::loadRewardedInterestitial, ticket);
  // A paid event counts as an earned reward.
  ad->onPaid.Add([self, ticket](const AdValue&) {
    OnMain(self, [ticket](CSUtility& s) {
      s.log("Rewarded interstitial ad has received a paid event.");
      ticket->earned = true;
    });
  });
}

}  // namespace busway
