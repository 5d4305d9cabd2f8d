// App-open adverts, and the way the game leaves its first scene: when the
// start-up advert has loaded, when app-open adverts are off or cannot be
// loaded, or after a fixed wait.

#include <fmt/format.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
const WaterfallTexts kOpenAdWalk{
    "", "Trying OpenAd No: ", true,
    {"Tried 3 Open Ads None Available; Returning."}, "",
    "Tripple IDs are not enabled. Returning.", "", false};

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string_view VisibilityName(AppVisibility v) {
  return v == AppVisibility::Foreground ? "Foreground" : "Background";
}
}  // namespace

// With app-open adverts on, this requests an advert if no fresh one is held; showing it and
// leaving the first scene are left to OnOpenAdLoaded. With them off, it leaves the first scene at
// once.
void CSUtility::showOpeanAdOnStartup() {
  if (EnableOpenAds) {
    if (!IsOpenAdAvailable()) {
      if (CSUtility* registered = Instance()) registered->LoadOpenAd();
      log("Call sent to load OpenAds.");
    }
    // Subscribed once, however often the start-up step runs.
    if (ShowMultipleOpenAds && appStateSubscription_ == 0) {
      Ref<CSUtility> self = this;
      appStateSubscription_ = AppStateEventNotifier::AppStateChanged().Add([self](AppVisibility state) {
        OnMain(self, [state](CSUtility& s) { s.OnAppStateChanged(state); });
      });
    }
    return;
  }
  if (!InSplashScene()) return;
  // The pending wait is stopped first, so MaxWaitToSwitchScenes cannot ask for the main menu a
  // second time.
  if (AdWaitCoroutine.valid()) {
    StopCoroutine(AdWaitCoroutine);
    AdWaitCoroutine = {};
  }
  log("Open Ads are disabled. Cannot Show.");
  LoadMainMenu(false);
}

// Times are in seconds, so an advert loaded 7200 seconds ago is 2.0 hours old. An age equal to
// kOpenAdLifetimeHours already counts as expired. Each call writes two log lines.
bool CSUtility::IsOpenAdAvailable() {
  double hours = (Time::UtcNow() - loadTime) / 3600.0;
  log(fmt::format("IsOpenAdAvailable Values: {}", hours));
  log(Openad ? "OpenAd is not Null." : "OpenAd is Null.");
  return Openad && hours < kOpenAdLifetimeHours;
}

void CSUtility::LoadOpenAd() {
  log("Loading Open Ads. ");
  AdRequest request;
  // Keeps the id within 1 to 3: a 0 or a 4 starts again at 1, the high unit.
  if (CurrentOpenAdID < 1 || CurrentOpenAdID > 3) CurrentOpenAdID = 1;
  _OpenAdID = CurrentOpenAdID == 1 ? OpenAdIDHigh : CurrentOpenAdID == 2 ? OpenAdIDMed : OpenAdIDLow;
  // A square screen counts as landscape; 1080 by 1920 gives portrait.
  AdOrientation orientation = Screen::width() >= Screen::height() ? AdOrientation::LandscapeLeft
                                                                  : AdOrientation::Portrait;
  AppOpenAd::Load(_OpenAdID, orientation, request, OnMainCall(Ref<CSUtility>(this), &CSUtility::OnOpenAdLoaded));
}

// Ends one load attempt. A failure either moves along the id chain, with LoadOpenAd as the next
// step, or gives up and goes to the main menu. A success replaces the held advert and restarts its
// age.
void CSUtility::OnOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
  if (error || !ad) {
    log("Failed to load the open ad. (reason: {0}) " + (error ? error->message : std::string()));
    // Before the network is up, a failed start-up advert walks on whatever the setting.
    bool walks = UseTrippleIDs || !AdsSDKInitialized;
    // A true result ends the handler here and leaves the scene alone.
    if (NextUnit(kOpenAdWalk, CurrentOpenAdID, [this] { LoadOpenAd(); }, walks)) return;
    LoadMainMenu(true);
    return;
  }
  log("Open Ad ID: " + std::to_string(CurrentOpenAdID) + " Loaded.");
  Openad = ad;
  loadTime = Time::UtcNow();
  // Shows the advert by itself at most once, and just while the first scene is still up. If the
  // fixed wait has already switched scenes, the advert is simply kept for a later showOpenAd.
  if (InSplashScene() && !openAdIsShownOnceOnStart) {
    LoadMainMenu(false);
    openAdIsShownOnceOnStart = true;
    showOpenAd();
  }
}

void CSUtility::showOpenAd() {
  if (!IsOpenAdAvailable()) {
    log("Open Ad is not Available at the moment.");
    return;
  }
  log("Open Ad Show call Started.");
  // isShowingOpenAd turns true when the opened event arrives; openAdShowPending_ covers the delay
  // before showOpenAdInternal, when a second call would otherwise queue another show.
  if (isShowingOpenAd || openAdShowPending_) {
    log("Open Ad Not Available, Already Showing. Returning.");
    return;
  }
  if (FullScreenAdUp()) {
    log("A full-screen ad is on screen; the Open Ad is not shown over it.");
    return;
  }
  // Each handler once: drop what an earlier show attached to this advert.
  if (openAdWithHandlers_ == Openad) {
    // The list does not record which event an id came from, so each id is removed from all five.
    for (int id : openAdHandlerIds_) {
      Openad->onOpened.Remove(id);
      Openad->onClosed.Remove(id);
      Openad->onFailedToShow.Remove(id);
      Openad->onImpression.Remove(id);
      Openad->onPaid.Remove(id);
    }
  }
  openAdHandlerIds_.clear();
  openAdWithHandlers_ = Openad;
  Ref<CSUtility> self = this;
  openAdHandlerIds_.push_back(Openad->onOpened.Add(
      [self] { OnMain(self, [](CSUtility& s) { s.HandleAdDidPresentFullScreenContent(); }); }));
  // A raw pointer, because a shared one captured in the advert's own handlers would keep the
  // advert alive.
  const FullScreenAd* key = Openad.get();  // compared only, never followed
  openAdHandlerIds_.push_back(Openad->onClosed.Add([self, key] {
    OnMain(self, [key](CSUtility& s) {
      s.FullScreenEnded(key);
      s.HandleAdDidDismissFullScreenContent();
    });
  }));
  openAdHandlerIds_.push_back(Openad->onFailedToShow.Add([self, key](const AdError& e) {
    OnMain(self, [e, key](CSUtility& s) {
      s.FullScreenEnded(key);
      s.HandleAdFailedToPresentFullScreenContent(e);
    });
  }));
  openAdHandlerIds_.push_back(
      Openad->onImpression.Add([self] { OnMain(self, [](CSUtility& s) { s.HandleAdDidRecordImpression(); }); }));
  openAdHandlerIds_.push_back(Openad->onPaid.Add(
      [self](const AdValue& v) { OnMain(self, [v](CSUtility& s) { s.HandlePaidEvent(v); }); }));
  if (OpenAdBG) OpenAdBG->SetActive(true);
  openAdShowPending_ = true;
  // Real time: under an open panel the time scale is 1e-6, and a scaled wait
  // would leave the backdrop over the game for days.
  StartCoroutine([](CSUtility* s) -> Routine {
    // The object comes in as a parameter, which the coroutine frame copies. A capture would live
    // in the temporary lambda, which is gone by the time the wait ends.
    co_await WaitForSecondsRealtime{kOpenAdShowDelay};
    s->showOpenAdInternal();
  }(this));
}

void CSUtility::showOpenAdInternal() {
  // Cleared on both paths, or every later showOpenAd would be refused as already showing.
  openAdShowPending_ = false;
  if (Openad) {
    ShowFullScreen(Openad);
    Openad->Show();
  } else if (OpenAdBG) {
    OpenAdBG->SetActive(false);  // the advert went meanwhile: nothing is to come over the backdrop
  }
}

void CSUtility::HandleAdDidPresentFullScreenContent() {
  TakeDownBanners();
  isShowingOpenAd = true;
  log("Displayed app open ad");
}

// The order matters: the used advert is dropped and the id set back to 1 before LoadOpenAd, so the
// next load starts at the high unit. Setting lastAdShownTime here makes both the foreground gap
// and the interstitial pacing count from the close, not from the opening.
void CSUtility::HandleAdDidDismissFullScreenContent() {
  log("Closed app open ad");
  Openad = nullptr;
  isShowingOpenAd = false;
  CurrentOpenAdID = 1;
  lastAdShownTime = Time::UtcNow();
  if (ShowMultipleOpenAds) LoadOpenAd();
  RestoreBanners();
  OpenAdDismissed = true;
}

// Unlike a dismissal, this loads again whatever ShowMultipleOpenAds says, keeps the current id,
// and leaves lastAdShownTime alone, so a failed show does not restart the pacing.
void CSUtility::HandleAdFailedToPresentFullScreenContent(const AdError& args) {
  log("Failed to present the ad (reason: {0}) " + args.message);
  Openad = nullptr;
  LoadOpenAd();
  RestoreBanners();
  OpenAdDismissed = true;
}

void CSUtility::HandleAdDidRecordImpression() { log("Recorded ad impression"); }

// The amount is logged unconverted in millionths of the currency unit: 1500000 stands for 1.5.
void CSUtility::HandlePaidEvent(const AdValue& args) {
  log("Received paid event. (currency: {0}, value: {1} " + args.currencyCode + ":" + std::to_string(args.valueMicros));
}

bool CSUtility::shouldShowOpenAdOnAppStateChanged() {
  double seconds = Time::UtcNow() - lastAdShownTime;
  log(fmt::format("LastAdShow Time: {}", seconds));
  return seconds > kForegroundGapSeconds;
}

void CSUtility::OnAppStateChanged(AppVisibility state) {
  log(VisibilityName(state));
  // The gap test comes after the cheaper checks, so going to the background does not run it here.
  // showOpenAd makes its own checks and may still decline.
  if (state == AppVisibility::Foreground && ShowMultipleOpenAds && shouldShowOpenAdOnAppStateChanged() &&
      !AdShowingAtTheMoment && EnableOpenAds) {
    if (CSUtility* registered = Instance()) registered->showOpenAd();
    log("Showing OpenAd on State Changed.");
    return;
  }
  // Prints the four settings but not the visibility, so going to the background can log True four
  // times. The gap test runs anew here and adds its own log line.
  log(std::string("Cannot Show Open Ads on State Changed.") + TrueFalse(ShowMultipleOpenAds) + " : " +
      TrueFalse(shouldShowOpenAdOnAppStateChanged()) + " : " + TrueFalse(!AdShowingAtTheMoment) + " : " +
      TrueFalse(EnableOpenAds));
}

// Races with the advert load. Whichever comes second finds the first scene gone and does not
// switch again.
Routine CSUtility::MaxWaitToSwitchScenes() {
  // Real time, like every wait of the app-open path: nothing may hold the
  // first scene longer than this.
  co_await WaitForSecondsRealtime{kFirstSceneWaitSeconds};
  // The routine is about to finish, so its handle is dropped and showOpeanAdOnStartup will not try
  // to stop it.
  AdWaitCoroutine = {};
  if (InSplashScene()) {
    log("Scene Switched after Waiting for Ad.");
    SceneManager::LoadSceneAsync(MainMenuSceneName);
  }
}

}  // namespace busway
