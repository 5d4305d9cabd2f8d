// Interstitials: the triple-id load chain, the time-based pacing test and the
// rotation that lets every CrossPromoCount-th request show our own advert.

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/time.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
const WaterfallTexts kInterstitialWalk{
    "Starting Tripple Ads Configuration.", "Loading Inter No.", false,
    {"Tried 3 Inters, None Available.", "Not Loading Inters Any More."}, "SDK_3_InterFailtoLoad",
    "Tripple IDs not enabled. Cannot move Forward.", "", false};
}  // namespace

// Decides whether a full-screen request shows a network interstitial, our own advert or nothing.
// ShowInterestitial wants an initialized network, a free screen and more than adTimerInter seconds
// since lastAdShownTime, then shows the loaded interstitial or turns to showCPAd, which may call
// it back with cpHasFailed set. adCounter counts the network interstitials shown since our own
// advert last had its turn. Load results arrive in OnInterstitialLoaded, which walks the three
// ids, and closing an advert starts the next load.
bool CSUtility::canShowInterBecauseOfTimeCheck() {
  double seconds = Time::UtcNow() - lastAdShownTime;
  log(fmt::format("LastAdShow Time: {}/{}", seconds, adTimerInter));
  return seconds > adTimerInter;
}

void CSUtility::ShowInterestitial() {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  // With a short remote gap the pacing test alone would let one open over another.
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; no interstitial is shown over it.");
    return;
  }
  if (!canShowInterBecauseOfTimeCheck()) {
    log("Cannot Show Ads because of time.");
    return;
  }
  if (cpHasFailed) {
    // Cleared at once, so the failure of our own advert affects a single request.
    cpHasFailed = false;
    log("CP has Failed trying to show other Ad");
    if (interstitial && interstitial->CanShow()) {
      ShowFullScreen(interstitial);
      interstitial->Show();
      ++adCounter;
      return;
    }
    log("Inter Ad Failed to Show.");
    currrentInterID = 1;
    loadInterestitials();
    return;
  }
  // With nothing loaded our own advert gets the request, whatever the rotation says.
  if (!interstitial) {
    log("InterAd is Null or No InterAd availebl at the moment.");
    showCPAd();
    return;
  }
  // A count of 0 never selects our own advert; negative counts act as their
  // size. Widened first: the size of INT32_MIN does not fit 32 bits.
  int64_t every = std::llabs(static_cast<int64_t>(CrossPromoCount));
  // With CrossPromoCount 3, counter values 1 and 2 leave remainders 1 and 2 and go to the network;
  // at 3 the remainder is 0 and our own advert takes the turn. A count of -3 gives the same.
  int64_t remainder = every == 0 ? adCounter : adCounter % every;
  if (EnableCrossPromo && adCounter >= 1 && remainder == 0) {
    showCPAd();
    // Reset after the call, so an interstitial shown as the fallback inside showCPAd does not
    // count towards the next turn.
    adCounter = 0;
    return;
  }
  if (interstitial->CanShow()) {
    ShowFullScreen(interstitial);
    interstitial->Show();
    ++adCounter;
    return;
  }
  currrentInterID = 1;
  // When our own advert cannot be shown either, showCPAd comes back through
  // ShowInterestitial, which restarts the chain itself: one chain is enough.
  uint64_t loadsBefore = interLoads_;
  showCPAd();
  // If the counter was 5 before the call and is 6 now, the fallback has already started a chain.
  if (interLoads_ == loadsBefore) loadInterestitials();
}

void CSUtility::loadInterestitials() {
  ++interLoads_;
  if (interstitial && interstitial != onScreen_) interstitial->Destroy();
  std::string unit = UnitFor(currrentInterID, InterestitialIdHigh, InterestitialIdMed, InterestitialIdLow);
  Interrequest = NpaRequest();
  InterstitialAd::Load(unit, *Interrequest, OnMainCall(Ref<CSUtility>(this), &CSUtility::OnInterstitialLoaded));
}

void CSUtility::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
  auto keep = [&] {
    interstitial = ad;
    AttachInterstitialHandlers(ad);
  };
  AnswerLoad(!error && ad, error, {"InterHandleAdLoaded event received", "InterHandleFailedToReceiveAd event received"},
             keep, kInterstitialWalk, currrentInterID, [this] { loadInterestitials(); });
}

void CSUtility::AttachInterstitialHandlers(const std::shared_ptr<InterstitialAd>& ad) {
  AttachShowHandlers(ad, {"InterHandleAdOpening event received", "InterHandleAdClosed event received"},
                     &CSUtility::currrentInterID, &CSUtility::loadInterestitials, nullptr);
  Ref<CSUtility> self = this;
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onImpression.Add([self] { OnMain(self, [](CSUtility& s) { s.log("InterHandleAdRecorded event received"); }); });
  ad->onClicked.Add([self] { OnMain(self, [](CSUtility& s) { s.log("InterHandleAdClicked event received"); }); });
  ad->onFailedToShow.Add([self, key](const AdError& e) {
    OnMain(self, [message = e.message, key](CSUtility& s) {
      s.log("InterHandleAdFailedToShowAd event received with error: " + message);
      s.FullScreenEnded(key);
    });
  });
  ad->onPaid.Add([self](const AdValue& v) {
    OnMain(self, [v](CSUtility& s) {
      s.log(fmt::format("{0} (currency: {1}, value: {2}", "InterHandleAdOnAdPaid event received", v.currencyCode,
                        v.valueMicros));
    });
  });
}

}  // namespace busway
