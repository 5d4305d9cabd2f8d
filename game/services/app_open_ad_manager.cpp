/*
 * Loads an app-open advert from a list of unit ids and shows the first one that arrives. Start
 * claims the single instance and begins loading. Each load's answer returns to OnLoaded on the
 * main thread, which either keeps the advert in `ad` or lets the silent walk advance
 * `appOpenIndex` and call LoadAd again. ShowAdIfAvailable hooks up the held advert's events before
 * showing it, and the handlers then update `ad` and `isShowingAd`, which decide whether another
 * show may start.
 */
#include "game/services/app_open_ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/static_state.h"
#include "game/services/ads/ad_waterfall.h"
#include "game/services/ads/on_main.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {
// The manager logs only its own failure line: its walk is silent.
const AdWaterfall kWalk({}, {.first = 0, .spentStartsOver = false}, nullptr);

const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void AppOpenAdManager::Debugger(std::string_view msg) {
  Log::Info("OzmetPlugin:: AppOpenAdManager:: " + std::string(msg));
}

void AppOpenAdManager::Start() {
  // The comma expression makes a static initializer of the call, so Register runs once however
  // many managers start.
  static const bool registered = (StaticState::Register("AppOpenAdManager", [] { instance = nullptr; }), true);
  (void)registered;
  // A later manager removes its whole game object and returns before loading, so the first one
  // keeps the instance.
  if (instance) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  if (gameObject()->parent() == nullptr) DontDestroyOnLoad(gameObject());
  LoadAd();
}

void AppOpenAdManager::LoadAd() {
  // Guards the indexing below: an empty list or an index past its end loads nothing.
  if (!kWalk.Holds(appOpenIndex, AppOpenID.size())) {
    Debugger("No app-open unit id at index " + std::to_string(appOpenIndex) + "; nothing loaded");
    return;
  }
  AdRequest request;
  // With nothing stored the default 0 sends "1"; only a stored 2 sends "0".
  request.AddExtra("npa", PlayerPrefs::GetInt(PrefKeys::ConsentValue, 0) == 2 ? "0" : "1");
  AppOpenAd::Load(AppOpenID[appOpenIndex], AdOrientation::LandscapeLeft, request,
                  OnMainCall(Ref<AppOpenAdManager>(this), &AppOpenAdManager::OnLoaded));
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<AppOpenAd> loaded, std::optional<AdError> error) {
  if (error || !loaded) {
    Debugger("Failed to load the ad. (reason: " + (error ? error->message : std::string()) + ")");
    // With three ids, failures at 0 and 1 load 1 and 2; a failure at 2 ends the walk and leaves
    // the index at 2.
    kWalk.Failed(appOpenIndex, AppOpenID.size(), [this] { LoadAd(); });
    return;
  }
  Debugger("AdLoaded Successfully");
  ad = loaded;
  // Cleared before the show, so adverts loaded later are only held until ShowAdIfAvailable is
  // called.
  if (firstRunOnly) {
    firstRunOnly = false;
    ShowAdIfAvailable();
  }
}

void AppOpenAdManager::ShowAdIfAvailable() {
  if (!ad || isShowingAd) {
    Debugger(std::string("IsAdAvailable: ") + TrueFalse(ad != nullptr));
    Debugger(std::string("IsAdAvailable: ") + TrueFalse(ad != nullptr));
    return;
  }
  Debugger("Functions Registered");
  // The handlers capture a Ref instead of `this`, because they fire on another thread and the
  // component may be gone before the posted work runs.
  Ref<AppOpenAdManager> self = this;
  ad->onClosed.Add([self] { OnMain(self, [](AppOpenAdManager& m) { m.HandleAdDidDismissFullScreenContent(); }); });
  ad->onFailedToShow.Add([self](const AdError& e) {
    OnMain(self, [e](AppOpenAdManager& m) { m.HandleAdFailedToPresentFullScreenContent(e); });
  });
  ad->onOpened.Add([self] { OnMain(self, [](AppOpenAdManager& m) { m.HandleAdDidPresentFullScreenContent(); }); });
  ad->onImpression.Add([self] { OnMain(self, [](AppOpenAdManager& m) { m.HandleAdDidRecordImpression(); }); });
  ad->onPaid.Add([self](const AdValue& v) { OnMain(self, [v](AppOpenAdManager& m) { m.HandlePaidEvent(v); }); });
  Debugger("Show Ad Successfully Called");
  ad->Show();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
  Debugger("Closed app open ad");
  ad = nullptr;
  isShowingAd = false;
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
  Debugger("Failed to present the ad (reason: " + error.message + ")");
  ad = nullptr;
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
  Debugger("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() { Debugger("Recorded ad impression"); }

void AppOpenAdManager::HandlePaidEvent(const AdValue& value) {
  Debugger("Received paid event. (currency: " + value.currencyCode + ", value: " + std::to_string(value.valueMicros));
}

}  // namespace busway
