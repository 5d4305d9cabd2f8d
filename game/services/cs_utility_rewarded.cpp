// Rewarded video and rewarded interstitial. Each show keeps its own account of
// what it earned (RewardTicket); Update hands the rewards to the game on the
// main thread.

#include <utility>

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
  // A second tap while a video plays must not touch the one on screen: the
  // request waits for the close and is then served like any other.
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; the rewarded video request waits for its close.");
    // The callbacks are moved into the closure and passed on when it runs. The repeated call goes
    // through all the checks again, so the request is judged by the state at that time.
    waitingRewardedShows_.push_back(
        [this, completed = std::move(rewardedAdCompleted), failed = std::move(rewardedFailedCallback)] {
          showRewardedVideoAds(completed, failed);
        });
    return;
  }
  // Checked before the ticket is touched, so a video that cannot be shown keeps the actions
  // already stored in its account.
  if (!rewardedVideoAd->CanShow()) {
    if (rewardedFailedCallback) rewardedFailedCallback();
    // The close of the last video already started a load; one is enough.
    if (rewardedVideoLoadsInFlight_ == 0) loadRewardedVideoAds();
    return;
  }
  // This is the same ticket that AttachRewardedHandlers gave to the handlers of this video, so the
  // reward, the close and the completed action all meet in one object.
  std::shared_ptr<RewardTicket> ticket = rewardedVideoTicket_;
  ticket->completed = rewardedAdCompleted;
  // The ticket is filled and opened, and the advert passed to ShowFullScreen, before Show, so the
  // handlers Show may trigger find both in place.
  OpenTicket(ticket);
  ShowFullScreen(rewardedVideoAd);
  // The reward reaches the ticket through the main-thread queue, so the
  // network's thread never reaches into a component a teardown took away.
  Ref<CSUtility> self = this;
  rewardedVideoAd->Show([self, ticket](const Reward&) {
    OnMain(self, [ticket](CSUtility&) { ticket->earned = true; });
  });
  rewardedVideoAdCallbackAction = std::move(rewardedAdCompleted);
}

bool CSUtility::isRewardedVideoAdAvailable() const { return rewardedVideoAd && rewardedVideoAd->CanShow(); }

void CSUtility::loadRewardedVideoAds() {
  // Only a video never shown is destroyed: one on screen would never send its
  // close, and one just closed may still send its reward.
  if (rewardedVideoAd && !rewardedVideoAd->shown()) rewardedVideoAd->Destroy();
  // Counts loads still without an answer; OnRewardedLoaded takes one off. A retry goes from 1 to 0
  // and back to 1, so showRewardedVideoAds sees a load in flight and starts no second one.
  ++rewardedVideoLoadsInFlight_;
  // The unit follows currentRewardedAdID, which OnRewardedLoaded raises after a failure and a
  // close sets back to 1.
  currentRewardVideoAdID = UnitFor(currentRewardedAdID, RewardedVideoIdHigh, RewardedVideoIdMed, RewardedVideoIdLow);
  RewardedAdRequest = NpaRequest();
  Ref<CSUtility> self = this;
  RewardedAd::Load(currentRewardVideoAdID, *RewardedAdRequest,
                   [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                     OnMain(self, [ad, error](CSUtility& s) { s.OnRewardedLoaded(ad, error); });
                   });
}

// Runs on the main thread for each answer. A failure with UseTrippleIDs on moves to the next unit;
// with it off, the attempt ends and nothing here starts another.
void CSUtility::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
  if (rewardedVideoLoadsInFlight_ > 0) --rewardedVideoLoadsInFlight_;
  if (!error && ad) {
    // The earlier video, if there was one, is only let go here, not destroyed. Its handlers hold
    // their own ticket, so a late reward still reaches the right account.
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
  // With the counter at 1, the first failure makes it 2 and the second 3, each starting a load.
  // The third makes it 4, which ends the round and sets it back to 1 for the next request.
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
  // One ticket for each loaded video. The handlers share ownership of it, so it lives on after
  // rewardedVideoTicket_ has moved to the next video.
  auto ticket = std::make_shared<RewardTicket>();
  rewardedVideoTicket_ = ticket;
  // The handlers are stored in the advert itself, so capturing the shared_ptr would make the
  // advert keep itself alive.
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onOpened.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("HandleRewardedAdOpening event received");
      s.lastAdShownTime = Time::UtcNow();
      s.AdShowingAtTheMoment = true;
    });
  });
  ad->onClosed.Add([self, ticket, key] {
    OnMain(self, [ticket, key](CSUtility& s) {
      s.log("HandleRewardedVideoAdClosed event received");
      s.lastAdShownTime = Time::UtcNow();
      s.FullScreenEnded(key);
      // Must come before the load below, so that the next video is asked for from the first unit
      // again.
      s.currentRewardedAdID = 1;
      s.loadRewardedVideoAds();
      s.AdShowingAtTheMoment = false;
      // The close is noted on the ticket and pays nothing by itself. A reward that arrives after
      // it can still set earned on the same ticket.
      ticket->closed = true;
      ticket->closedAt = Time::realtimeSinceStartup();
    });
  });
  ad->onImpression.Add([self] {
    OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdImpressionRecorded event received"); });
  });
  ad->onClicked.Add(
      [self] { OnMain(self, [](CSUtility& s) { s.log("HandleRewardedVideoAdClicked event received"); }); });
  ad->onFailedToShow.Add([self, ticket, key](const AdError& e) {
    // The message is copied because the error is only a reference and the work may run after the
    // handler has returned.
    OnMain(self, [message = e.message, ticket, key](CSUtility& s) {
      s.log("HandleRewardedAdFailedToShow event received with message: " + message);
      s.FullScreenEnded(key);
      // The comparison is by pointer, so only this video's account goes and those of other shows
      // stay open.
      std::erase(s.rewardTickets_, ticket);  // nothing was watched: no action runs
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

void CSUtility::showRewardedIntertitial(Callback rewardedInterestitalCompleted, Callback rewardedInterestitalNotCompleted,
                                        Callback rewardedInterFailedCallback) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  // Stored before the later checks, so the branches below read the actions from these members and
  // not from the moved-from parameters.
  rewardedInterNotCompletedCallBack = std::move(rewardedInterestitalNotCompleted);
  rewardedInterCompletedCallBack = std::move(rewardedInterestitalCompleted);
  if (!EnableRewardedInterestitial) {
    log("Rewarded Intertitial is disabled or SDK not Initiailized. Returning.");
    return;
  }
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; the rewarded interstitial request waits for its close.");
    // The two stored actions are copied, while the failure callback, a parameter of this call, is
    // moved. When the closure runs, the request starts from the top and stores them again.
    waitingRewardedShows_.push_back([this, completed = rewardedInterCompletedCallBack,
                                     notCompleted = rewardedInterNotCompletedCallBack,
                                     failed = std::move(rewardedInterFailedCallback)] {
      showRewardedIntertitial(completed, notCompleted, failed);
    });
    return;
  }
  log("Calling Rewarded Intertitial.");
  if (rewardedInterstitialAd) {
    // adLoadCallback sets the advert and its ticket in one step on the main thread, so where there
    // is an advert there is a ticket too.
    std::shared_ptr<RewardTicket> ticket = rewardedInterTicket_;
    if (ticket->shown) {
      // A spent advert: its show fails and owes nothing, and the earlier
      // show's account must not take this request's actions.
      ticket = std::make_shared<RewardTicket>();
    } else {
      // The actions belong to this show from now on, whatever later calls store.
      ticket->completed = std::exchange(rewardedInterCompletedCallBack, nullptr);
      ticket->notCompleted = std::exchange(rewardedInterNotCompletedCallBack, nullptr);
      OpenTicket(ticket);
    }
    ShowFullScreen(rewardedInterstitialAd);
    Ref<CSUtility> self = this;
    rewardedInterstitialAd->Show([self, ticket](const Reward&) {
      OnMain(self, [ticket](CSUtility&) { ticket->earned = true; });
    });
    return;
  }
  // No advert is held: the caller is told first, then a load starts from the first unit. The
  // request is not kept, so the caller has to ask again.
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

// The advert held so far stays usable while the new one loads, as adLoadCallback replaces it only
// on success.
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
      // Back to the first unit, so a later load does not begin in the middle of the list.
      currentRewardedInterID = 1;
      log("Halting Tripple Rewarded Inters: Its disabled.");
      return;
    }
    // The same walk as for rewarded videos: 1, 2 and 3 are tried in turn, and reaching 4 resets
    // the counter and stops.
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

// Gives the advert a ticket of its own and ties its events to it, so the events of an earlier
// advert cannot change the account of a later one.
void CSUtility::AttachRewardedInterHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  Ref<CSUtility> self = this;
  auto ticket = std::make_shared<RewardTicket>();
  // Marks the account as that of a rewarded interstitial; AttachRewardedHandlers leaves this field
  // at its default.
  ticket->inter = true;
  rewardedInterTicket_ = ticket;
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onFailedToShow.Add([self, ticket, key](const AdError& e) {
    OnMain(self, [message = e.message, ticket, key](CSUtility& s) {
      s.log("Rewarded interstitial ad has failed to present. " + message);
      s.FullScreenEnded(key);
      std::erase(s.rewardTickets_, ticket);
    });
  });
  ad->onOpened.Add([self] {
    OnMain(self, [](CSUtility& s) {
      s.log("Rewarded interstitial ad has presented.");
      s.lastAdShownTime = Time::UtcNow();
      s.AdShowingAtTheMoment = true;
    });
  });
  ad->onClosed.Add([self, ticket, key] {
    OnMain(self, [ticket, key](CSUtility& s) {
      s.log("Rewarded interstitial ad has dismissed presentation.");
      // Reset before loadRewardedInterestitial further down, which picks its unit from this
      // counter.
      s.currentRewardedInterID = 1;
      s.lastAdShownTime = Time::UtcNow();
      s.FullScreenEnded(key);
      s.loadRewardedInterestitial();
      s.AdShowingAtTheMoment = false;
      ticket->closed = true;
      ticket->closedAt = Time::realtimeSinceStartup();
    });
  });
  // A paid event counts as an earned reward.
  ad->onPaid.Add([self, ticket](const AdValue&) {
    OnMain(self, [ticket](CSUtility& s) {
      s.log("Rewarded interstitial ad has received a paid event.");
      ticket->earned = true;
    });
  });
}

}  // namespace busway
