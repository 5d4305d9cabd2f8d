// The two banner slots. Each holds at most one view, loads it through the
// triple-id chain and remembers whether the game wants it, so full-screen
// adverts can take it down and put it back.

#include "game/services/cs_utility.h"

namespace busway {
namespace {
const WaterfallTexts kBannerWalk{
    "Starting Tripple Ads Configuration.    ", "Showing Banner No.", false,
    {"Tried 3 Banners, None Available."}, "SDK_3_BannerFailtoLoad",
    "Tripple Ads Not Enabled. Discontinuing Banner Ads", "SDK_BannerFailedtoLoad", false};
}  // namespace

// Also the retry step of the load chain: OnBannerFailed comes back here through NextUnit, so
// currentBannerID must not be reset in this method. A call before the SDK is ready keeps none of
// its arguments, just bannerCalledBeforeInit.
void CSUtility::ShowBanner(AdSize adSize, int bannerPosition, bool isBannerAdaptive) {
  if (!AdsSDKInitialized) {
    bannerCalledBeforeInit = true;
    log("SDK is not Initialized. Make sure you have called init funtion.");
    return;
  }
  // Recorded before the CP check, so a request made while the CP advert is up still updates the
  // size and position that RestoreBanners uses.
  bannerBeingShown = true;
  CurrentSimpleBannerSize = adSize;
  CurrentSimpleBannerPosition = bannerPosition;
  CurrentBannerTypeIsAdaptive = isBannerAdaptive;
  if (CPisBeingShown) {
    log("CP Being shown cannot show Banner.");
    return;
  }
  // The resolved size overwrites the stored one. Retries and RestoreBanners can therefore pass
  // false for isBannerAdaptive and still get the adaptive size.
  if (isBannerAdaptive) CurrentSimpleBannerSize = AdSize::CurrentOrientationAnchoredAdaptive();
  if (SimplebannerView) {
    // The old view loses its handlers before it is destroyed, so nothing it raises from here on
    // reaches this object.
    SimplebannerView->onLoaded.Clear();
    SimplebannerView->onLoadFailed.Clear();
    SimplebannerView->onOpened.Clear();
    SimplebannerView->onClosed.Clear();
    SimplebannerView->Destroy();
  }
  std::string unit = UnitFor(currentBannerID, SimpleBannerIdHigh, SimpleBannerIdMed, SimpleBannerIdLow);
  SimplebannerView =
      BannerView::Create(unit, CurrentSimpleBannerSize, AdPositionFromInt(CurrentSimpleBannerPosition));
  SimpleBannerRequest = AdRequest{};
  // Handlers go on before LoadAd, so a quick answer cannot arrive unheard.
  AttachBannerHandlers(SimplebannerView, false);
  SimplebannerView->LoadAd(*SimpleBannerRequest);
}

void CSUtility::hideBanner() {
  if (!SimplebannerView) return;
  bannerBeingShown = false;
  SimplebannerView->Destroy();
  // The next ShowBanner starts the chain at its first id again. After a failure at id 2, for
  // example, a hide and a new show ask for id 1.
  currentBannerID = 1;
  SimplebannerView = nullptr;
  log("Hiding BannerAds");
}

namespace {
const WaterfallTexts kBigBannerWalk{
    "Starting Tripple Ads Configuration.    ", "Showing BigBanner No.", false,
    {"Tried 3 BigBanners, None Available."}, "SDK_3_B_BanerFailtoLoad",
    "Tripple Ads Not Enabled. Discontinuing BigBanner Ads", "BigBanerFailedtoLoad", false};
}  // namespace

// Works like ShowBanner with its own view, id and flags, but the size is fixed to the medium
// rectangle, so the position is all that has to be remembered for a retry or a restore.
void CSUtility::showBigBanner(int bigBannerPosition) {
  if (!AdsSDKInitialized) {
    log("SDK is not Initialized. Make sure you have called init function.");
    return;
  }
  CurrentBigBannerPosition = bigBannerPosition;
  BigbannerBeingShown = true;
  if (CPisBeingShown) {
    log("CP Being shown cannot show BigBanner.");
    return;
  }
  if (BigBannerView) {
    BigBannerView->onLoaded.Clear();
    BigBannerView->onLoadFailed.Clear();
    BigBannerView->onOpened.Clear();
    BigBannerView->onClosed.Clear();
    BigBannerView->Destroy();
  }
  std::string unit = UnitFor(currentBigBannerID, BigBannerIdHigh, BigBannerIdMed, BigBannerIdLow);
  BigBannerView = BannerView::Create(unit, AdSize::MediumRectangle(), AdPositionFromInt(CurrentBigBannerPosition));
  BigBannerRequest = AdRequest{};
  AttachBannerHandlers(BigBannerView, true);
  BigBannerView->LoadAd(*BigBannerRequest);
}

void CSUtility::hideBigBanner() {
  if (!BigBannerView) return;
  BigbannerBeingShown = false;
  BigBannerView->Destroy();
  // As in hideBanner, a later show begins the chain afresh.
  currentBigBannerID = 1;
  BigBannerView = nullptr;
  log("Hiding BigBannerAds: ");
}

// Pairs with RestoreBanners. The CpClosed flags are needed because the hide methods clear the
// being-shown flags. A second take-down before the restore finds those cleared and leaves the
// CpClosed flags set, so the banners still come back.
void CSUtility::TakeDownBanners() {
  if (bannerBeingShown) {
    CpClosedBannerWasBeingShown = true;
    hideBanner();
  }
  if (BigbannerBeingShown) {
    CpClosedBigBannerWasBeingShown = true;
    hideBigBanner();
  }
}

// The CP advert must have cleared CPisBeingShown before this runs, as onCPAdClosed does; otherwise
// both show methods return at their CP check and the flags are used up with no banner loaded.
void CSUtility::RestoreBanners() {
  if (CpClosedBannerWasBeingShown) {
    ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, false);
    CpClosedBannerWasBeingShown = false;
  }
  if (CpClosedBigBannerWasBeingShown) {
    showBigBanner(CurrentBigBannerPosition);
    CpClosedBigBannerWasBeingShown = false;
  }
}

void CSUtility::AttachBannerHandlers(const std::shared_ptr<BannerView>& view, bool big) {
  Ref<CSUtility> self = this;
  // The handlers are stored in the view itself, so a shared pointer captured in them would keep
  // the view alive through its own handlers.
  std::weak_ptr<BannerView> weak = view;
  // An event already on its way when the view was replaced belongs to the old view.
  auto current = [weak, big](CSUtility& s) {
    // False too once the slot has been hidden: the slot is then null while v is not. A late
    // failure of a hidden banner therefore does not start another load.
    auto v = weak.lock();
    return v && v == (big ? s.BigBannerView : s.SimplebannerView);
  };
  view->onLoaded.Add([self, current, big] {
    OnMain(self, [current, big](CSUtility& s) {
      if (!current(s)) return;
      s.log(big ? "BigBannerHandleAdLoaded event received" : "BannerHandleAdLoaded event received");
    });
  });
  view->onLoadFailed.Add([self, current, big](const AdError& error) {
    OnMain(self, [current, big, error](CSUtility& s) {
      if (current(s)) s.OnBannerFailed(big, error);
    });
  });
  view->onOpened.Add([self, big] {
    OnMain(self, [big](CSUtility& s) {
      s.log(big ? "BigBannerHandleAdOpened event received" : "BannerHandleAdOpened event received");
    });
  });
  if (!big) {
    view->onClosed.Add([self] { OnMain(self, [](CSUtility& s) { s.log("BannerHandleAdClosed event received"); }); });
  }
}

// Reached just for the view now in the slot. The callback given to NextUnit repeats the show with
// the remembered settings, and the show picks its unit by the slot's current id.
void CSUtility::OnBannerFailed(bool big, const AdError& error) {
  log((big ? "BigBannerHandleFailedToReceiveAd event received with message: "
           : "BannerHandleFailedToReceiveAd event received with message: ") +
      error.message);
  if (big) {
    NextUnit(kBigBannerWalk, currentBigBannerID, [this] { showBigBanner(CurrentBigBannerPosition); }, UseTrippleIDs);
  } else {
    NextUnit(kBannerWalk, currentBannerID,
             [this] { ShowBanner(CurrentSimpleBannerSize, CurrentSimpleBannerPosition, false); }, UseTrippleIDs);
  }
}

}  // namespace busway
