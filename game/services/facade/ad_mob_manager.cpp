/*
 * Runs banners in two sizes, interstitials, rewarded videos and rewarded interstitials from one
 * shared scene component. initializeAds comes first: its answer sets isInitialized, on which the
 * load and show requests depend, and starts the first loads. A load walks a list of unit ids from
 * position 0 and tries the next after a failure, while a loading flag turns other requests away.
 * Answers that change state are posted to the main thread through OnMain, which drops them once
 * the component is gone. Rewards are only flagged there; Update hands them to the game and asks
 * for the next advert.
 */
#include "game/services/facade/ad_mob_manager.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/static_state.h"
#include "sdk/ads/ads.h"

namespace busway {

namespace {
constexpr const char* kBannerRequestLine = "<color=red>===================Banner Request==================</color>";
constexpr const char* kLargeBannerRequestLine =
    "<color=red>===================Large Rectangele Banner Request==================</color>";

std::string NotInitialized(const char* what) { return std::string(what) + "! AdMob is Not Initialized yet."; }
}  // namespace

// The fields and texts of one of the two banners, so both share one code path.
struct AdMobManager::BannerSlot {
  // The members are references into the manager, so writing through a slot changes the manager's
  // own fields. A slot must not outlive the manager; the methods build one with Slot when they
  // need it and keep it only as a local.
  std::shared_ptr<BannerView>& view;
  BannerStatus& status;
  bool& loading;
  int32_t& index;
  AdSize& size;
  AdPosition& position;
  const std::vector<std::string>& ids;
  const char* showName;  // "BannerShow" / "LargeBannerShow"
  const char* loadName;  // "BannerLoad" / "LargeBannerLoad"
  const char* requestLine;
  const char* eventName;  // "BannerAd" / "LargeBannerAd"
};

AdMobManager::AdMobManager() : self_(this) {
  // The static makes the registration happen once, however many managers are built, and the comma
  // makes the initialiser true whatever Register returns. The registered action clears the shared
  // pointer.
  static const bool registered = (StaticState::Register("AdMobManager", [] { adManager = nullptr; }), true);
  (void)registered;
}

// Quiet: adverts still held are dropped with their handlers; nothing here
// reaches the world, whose teardown runs no hooks.
AdMobManager::~AdMobManager() = default;

AdMobManager* AdMobManager::sharedManager() {
  // Covers a call made before the manager's own Awake. It does the same set-up as Awake, which
  // then finds adManager equal to itself and does nothing more.
  if (!adManager) {
    if (AdMobManager* found = FindObjectOfType<AdMobManager>()) {
      adManager = found;
      if (found->gameObject()->parent() == nullptr) DontDestroyOnLoad(found->gameObject());
      Screen::set_sleepTimeout(Screen::NeverSleep);
    }
  }
  // Null when no manager could be found, so callers have to check the result.
  return adManager.get();
}

void AdMobManager::Awake() {
  if (!adManager) {
    adManager = this;
    // Only roots can survive scene changes; a nested manager lives with its parent.
    if (gameObject()->parent() == nullptr) DontDestroyOnLoad(gameObject());
    Screen::set_sleepTimeout(Screen::NeverSleep);
  } else if (adManager.get() != this) {
    // Reached only by a second manager, which removes its whole game object and leaves the first
    // in charge.
    Destroy(gameObject());
  }
}

void AdMobManager::OnDestroy() {
  // Each drop clears the advert's handlers before destroying it, so no event set off by the
  // teardown can start a new load.
  DropBanner(false);
  DropBanner(true);
  DropInterstitial();
  DropRewarded();
  DropRewardedInterstitial();
  // The check matters for a second manager that Awake destroys: without it, its end would clear
  // the pointer to the one still in use.
  if (adManager.get() == this) adManager = nullptr;
}

void AdMobManager::log(std::string_view msg) const { Say(msg); }

// Static, so advert handlers can log from the network's thread without holding or reaching the
// manager.
void AdMobManager::Say(std::string_view msg) { Log::Info(std::string(TAG) + std::string(msg)); }

// Other threads only copy the handle; whether the component still lives is
// asked on the main thread.
void AdMobManager::OnMain(Ref<AdMobManager> self, std::function<void(AdMobManager&)> work) {
  MainThread::Post([self = std::move(self), work = std::move(work)] {
    // The handle gives null once the component is destroyed, and the work is then dropped
    // silently.
    if (AdMobManager* s = self.get()) work(*s);
  });
}

AdRequest AdMobManager::NpaRequest() const {
  AdRequest request;
  // An npa value of "1" asks the ad network for non-personalised adverts, so this is sent whenever
  // consent is false.
  request.AddExtra("npa", consent ? "0" : "1");
  return request;
}

// ---- start ---------------------------------------------------------------------

void AdMobManager::initializeAds(bool consentGiven, Callback callBack) {
  log("InitializationCalling");
  // Stored before Initialize, because the loads that OnInitSuccess starts build their requests
  // from it.
  consent = consentGiven;
  AdNetwork::Get().Initialize([self = self_, callBack = std::move(callBack)](const InitializationStatus&) {
    OnMain(self, [callBack](AdMobManager& s) {
      // Runs before the caller's action, which therefore finds isInitialized set and the first
      // loads under way.
      s.OnInitSuccess();
      if (callBack) callBack();
    });
  });
}

void AdMobManager::OnInitSuccess() {
  log("Initialization Successful");
  // Must be set before the loads below, since each of them returns at once while it is false.
  // Banners are not loaded here; they wait for a show or load request.
  isInitialized = true;
  LoadInterstitialAd();
  LoadRewardedAd();
  if (isRewardedInterRequired) LoadRewardedInterstitial();
}

// ---- banners -----------------------------------------------------------------------

AdMobManager::BannerSlot AdMobManager::Slot(bool large) {
  if (large) {
    // The values are matched to the fields of BannerSlot by position, so the order here and in the
    // struct must change together.
    return {largeBannerView, largeBannerStatus, isBigBannerLoading, BigBannerIndex, largeBannerAdSize,
            largeBannerAdPosition, BigBannerID, "LargeBannerShow", "LargeBannerLoad", kLargeBannerRequestLine,
            "LargeBannerAd"};
  }
  return {bannerView, bannerStatus, isBannerLoading, bannerIndex, bannerAdSize, bannerAdPosition, bannerID,
          "BannerShow", "BannerLoad", kBannerRequestLine, "BannerAd"};
}

void AdMobManager::ShowBannerAd(AdSize size, AdPosition position) { ShowBanner(false, size, position); }
void AdMobManager::ShowLargeBannerAd(AdSize size, AdPosition position) { ShowBanner(true, size, position); }
void AdMobManager::HideBannerAd() { HideBanner(false); }
void AdMobManager::HideLargeBannerAd() { HideBanner(true); }
void AdMobManager::HideAllBannerAds() {
  HideBannerAd();
  HideLargeBannerAd();
}
void AdMobManager::LoadBannerAd(AdSize size, AdPosition position) {
  // Stored before LoadBanner, which reads size and position through the slot. If a load is already
  // running they are kept, and the next view created uses them.
  bannerAdSize = size;
  bannerAdPosition = position;
  LoadBanner(false, 0, true);
}
// Passing false skips the checks for initialisation and for a running load, as a continuing walk
// requires.
void AdMobManager::LoadBannerAd(int32_t index) { LoadBanner(false, index, false); }
void AdMobManager::LoadLargeBannerAd(AdSize size, AdPosition position) {
  largeBannerAdSize = size;
  largeBannerAdPosition = position;
  LoadBanner(true, 0, true);
}
void AdMobManager::LoadLargeBannerAd(int32_t index) { LoadBanner(true, index, false); }

void AdMobManager::ShowBanner(bool large, AdSize size, AdPosition position) {
  BannerSlot slot = Slot(large);
  if (!isInitialized) return log(NotInitialized(slot.showName));
  // Set before the load request, so it counts even when LoadBanner returns because a load is
  // already running: OnBannerLoaded then finds Showing and leaves the banner up.
  slot.status = BannerStatus::Showing;
  large ? LoadLargeBannerAd(size, position) : LoadBannerAd(size, position);
}

// Hiding destroys the view, so showing the banner again takes a new load. Clearing the loading
// flag lets that load start at once, without waiting for an answer to the one given up.
void AdMobManager::HideBanner(bool large) {
  BannerSlot slot = Slot(large);
  DropBanner(large);
  slot.loading = false;
  slot.status = BannerStatus::Hiding;
}

void AdMobManager::DropBanner(bool large) {
  BannerSlot slot = Slot(large);
  if (!slot.view) return;
  // Moved into a local first, so the slot is already empty while the view is taken apart. Events
  // still in the queue then find no current view, and the local keeps the object alive until
  // Destroy has returned.
  std::shared_ptr<BannerView> view = std::move(slot.view);
  slot.view = nullptr;
  view->onLoaded.Clear();
  view->onLoadFailed.Clear();
  view->onOpened.Clear();
  view->onClosed.Clear();
  view->Destroy();
}

void AdMobManager::LoadBanner(bool large, int32_t index, bool firstAttempt) {
  BannerSlot slot = Slot(large);
  // Only a new request is checked. A retry comes while the loading flag is still raised and would
  // be stopped by its own walk.
  if (firstAttempt) {
    if (!isInitialized) return log(NotInitialized(slot.loadName));
    if (slot.loading) return;
  }
  DropBanner(large);
  // Also covers an empty list, where position 0 is already out of range. The old view is gone by
  // then, and lowering the flag allows a later request.
  if (index < 0 || index >= static_cast<int32_t>(slot.ids.size())) {
    log(std::string(slot.loadName) + "! No unit id at position " + std::to_string(index) + ".");
    slot.loading = false;
    return;
  }
  slot.index = index;
  std::shared_ptr<BannerView> view = BannerView::Create(slot.ids[index], slot.size, slot.position);
  slot.view = view;
  // The handlers are stored in the view, so a shared_ptr in them would keep the view alive for
  // ever. A weak one also lets queued events notice that it is gone.
  std::weak_ptr<BannerView> weak = view;
  // Events are handled only while this view is still the current one: a view
  // hidden or replaced meanwhile is ignored even if its event was already queued.
  auto current = [large, weak](AdMobManager& s) {
    std::shared_ptr<BannerView> v = weak.lock();
    return v && s.Slot(large).view == v ? v : nullptr;
  };
  Ref<AdMobManager> self = self_;
  view->onLoaded.Add([self, large, current] {
    OnMain(self, [large, current](AdMobManager& s) {
      if (auto v = current(s)) s.OnBannerLoaded(large, v);
    });
  });
  view->onLoadFailed.Add([self, large, current](const AdError& error) {
    OnMain(self, [large, current, error](AdMobManager& s) {
      if (auto v = current(s)) s.OnBannerFailed(large, v, error);
    });
  });
  std::string opened = std::string("Handle") + slot.eventName + "Opened event received";
  std::string closed = std::string("Handle") + slot.eventName + "Closed event received";
  view->onOpened.Add([opened] { Say(opened); });
  view->onClosed.Add([closed] { Say(closed); });
  Log::Info(slot.requestLine);
  // Called after the handlers are attached, so even a prompt answer finds them.
  view->LoadAd(NpaRequest());
  // Later attempts leave the flag as it is. It stays raised through the walk until a banner loads,
  // the ids run out or the banner is hidden.
  if (firstAttempt) slot.loading = true;
}

void AdMobManager::OnBannerLoaded(bool large, const std::shared_ptr<BannerView>&) {
  BannerSlot slot = Slot(large);
  slot.loading = false;
  log(std::string("Handle") + slot.eventName + "Loaded event received");
  // LoadBannerAd does not change the status, so a banner loaded ahead while the status is Hiding
  // is dropped here on arrival.
  if (slot.status == BannerStatus::Hiding) {
    HideBanner(large);
    log(large ? "HandleLargeBannerAdHide Call Received" : "HandleBannerAdHide Call Received");
  }
}

void AdMobManager::OnBannerFailed(bool large, const std::shared_ptr<BannerView>&, const AdError& error) {
  BannerSlot slot = Slot(large);
  log(std::string("HandleFailedToReceive") + slot.eventName + " event received with message: " + error.message);
  // With three ids, failures at positions 0 and 1 try 1 and 2; at 2 the test 3 < 3 fails and the
  // walk ends. LoadBanner drops the failed view before making the next.
  if (slot.index + 1 < static_cast<int32_t>(slot.ids.size())) {
    LoadBanner(large, slot.index + 1, false);
  } else {
    slot.loading = false;
  }
}

// ---- interstitials ---------------------------------------------------------------------

void AdMobManager::DropInterstitial() {
  if (!interstitial) return;
  // The handlers go first, so a close event raised by Destroy cannot start another load.
  interstitial->onOpened.Clear();
  interstitial->onClosed.Clear();
  interstitial->Destroy();
  interstitial = nullptr;
}

// Begins a new walk and drops an advert still held, even one ready to show.
// isInterstitialAdAvailable therefore calls it only when nothing can be shown.
void AdMobManager::LoadInterstitialAd() {
  if (!isInitialized) return log(NotInitialized("InterstitialLoad"));
  if (isInterLoading) return;
  DropInterstitial();
  isInterLoading = true;
  LoadInterstitialAd(0);
}

void AdMobManager::LoadInterstitialAd(int32_t index) {
  DropInterstitial();
  if (index < 0 || index >= static_cast<int32_t>(interID.size())) {
    log("InterstitialLoad! No unit id at position " + std::to_string(index) + ".");
    isInterLoading = false;
    return;
  }
  // Remembered so that OnInterstitialLoaded can match the answer to this attempt.
  interIndex = index;
  try {
    InterstitialAd::Load(interID[index], NpaRequest(),
                         [self = self_, index](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                           OnMain(self, [index, ad, error](AdMobManager& s) { s.OnInterstitialLoaded(index, ad, error); });
                         });
  } catch (const std::exception& e) {
    log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
    // An exception ends the walk without trying the next id. Lowering the flag lets a later
    // request start again from position 0.
    isInterLoading = false;
  }
}

void AdMobManager::OnInterstitialLoaded(int32_t index, std::shared_ptr<InterstitialAd> ad,
                                        const std::optional<AdError>& error) {
  if (index != interIndex) return;  // an answer to an attempt that was given up
  if (error || !ad) {
    log("HandleFailedToReceiveInterstitialAd event received with message: " + (error ? error->message : ""));
    if (interIndex + 1 < static_cast<int32_t>(interID.size())) {
      LoadInterstitialAd(interIndex + 1);
    } else {
      isInterLoading = false;
    }
    return;
  }
  isInterLoading = false;
  interstitial = ad;
  log("HandleInterstitialAdLoaded event received");
  std::weak_ptr<InterstitialAd> weak = ad;
  ad->onOpened.Add([] { Say("HandleInterstitialAdOpened event received"); });
  ad->onClosed.Add([self = self_, weak] {
    OnMain(self, [weak](AdMobManager& s) {
      auto shown = weak.lock();
      // Only the close of the advert still held counts. The load that follows then destroys it and
      // fetches its successor.
      if (!shown || s.interstitial != shown) return;
      s.log("HandleInterstitialAdClosed event received");
      s.LoadInterstitialAd();
    });
  });
}

// More than a question: when nothing can be shown it also starts a load. Asking repeatedly does no
// harm, because isInterLoading turns further requests away while one is running.
bool AdMobManager::isInterstitialAdAvailable() {
  if (!isInitialized) {
    log(NotInitialized("isInterstitialAvailable"));
    return false;
  }
  if (interstitial && interstitial->CanShow()) return true;
  LoadInterstitialAd();
  return false;
}

void AdMobManager::ShowInterstitialAd() {
  if (!isInitialized) return log(NotInitialized("InterstitialShow"));
  try {
    // If no advert is ready, this only starts a load. Nothing is shown when that load finishes, so
    // the caller has to ask again.
    if (isInterstitialAdAvailable()) interstitial->Show();
  } catch (const std::exception& e) {
    log(std::string("InterstitialShow Failed! ") + e.what());
  }
}

// ---- rewarded video ---------------------------------------------------------------------------

void AdMobManager::DropRewarded() {
  if (!rewardedAd) return;
  rewardedAd->onOpened.Clear();
  rewardedAd->onFailedToShow.Clear();
  rewardedAd->onClosed.Clear();
  rewardedAd->Destroy();
  rewardedAd = nullptr;
}

void AdMobManager::LoadRewardedAd() {
  if (!isInitialized) return log(NotInitialized("RewardedLoad"));
  if (isRewardedLoading) return;
  DropRewarded();
  isRewardedLoading = true;
  LoadRewardedAd(0);
}

void AdMobManager::LoadRewardedAd(int32_t index) {
  DropRewarded();
  if (index < 0 || index >= static_cast<int32_t>(rewardedID.size())) {
    log("RewardedLoad! No unit id at position " + std::to_string(index) + ".");
    isRewardedLoading = false;
    return;
  }
  rewardedIndex = index;
  RewardedAd::Load(rewardedID[index], NpaRequest(),
                   [self = self_, index](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                     OnMain(self, [index, ad, error](AdMobManager& s) { s.OnRewardedLoaded(index, ad, error); });
                   });
}

void AdMobManager::OnRewardedLoaded(int32_t index, std::shared_ptr<RewardedAd> ad,
                                    const std::optional<AdError>& error) {
  // The index sent with the request comes back with the answer, so an answer for a position the
  // walk has left is ignored.
  if (index != rewardedIndex) return;
  if (error || !ad) {
    log("HandleRewardedAdFailedToLoad event received with message: " + (error ? error->message : ""));
    if (rewardedIndex + 1 < static_cast<int32_t>(rewardedID.size())) {
      LoadRewardedAd(rewardedIndex + 1);
    } else {
      isRewardedLoading = false;
    }
    return;
  }
  isRewardedLoading = false;
  rewardedAd = ad;
  log("HandleRewardedAdLoaded event received");
  // These handlers only log. The next video is requested by Update after a reward, or by
  // isRewardedAdAvailable when the held one can no longer be shown.
  ad->onOpened.Add([] { Say("HandleRewardedAdOpening event received"); });
  ad->onFailedToShow.Add(
      [](const AdError& e) { Say("HandleRewardedAdFailedToShow event received with message: " + e.message); });
  ad->onClosed.Add([] { Say("HandleRewardedAdClosed event received"); });
}

bool AdMobManager::isRewardedAdAvailable() {
  if (!isInitialized) {
    log(NotInitialized("RewaredAvailable"));
    return false;
  }
  if (rewardedAd && rewardedAd->CanShow()) return true;
  LoadRewardedAd();
  return false;
}

void AdMobManager::ShowRewardedAd(Callback callBack) {
  // Cleared before anything else, so a flag left by an earlier show is not paid out with the new
  // action.
  isRewarded = false;
  if (!isInitialized) return log(NotInitialized("RewardedShow"));
  try {
    if (!isRewardedAdAvailable()) return;
    // Stored only once an advert is ready and before Show, so the action is in place when the
    // reward arrives. When nothing is ready, callBack is not called.
    RewardHandle = std::move(callBack);
    // Network thread: only the flag is raised; Update pays on the main thread.
    rewardedAd->Show([self = self_](const Reward&) {
      Say("HandleRewardedAdRewarded event received");
      OnMain(self, [](AdMobManager& s) { s.isRewarded = true; });
    });
  } catch (const std::exception& e) {
    log(std::string("RewardedVideoShow! ") + e.what());
  }
}

// ---- rewarded interstitial ----------------------------------------------------------------------

void AdMobManager::DropRewardedInterstitial() {
  if (!rewardedInterstitialAd) return;
  rewardedInterstitialAd->onOpened.Clear();
  rewardedInterstitialAd->onClosed.Clear();
  rewardedInterstitialAd->onFailedToShow.Clear();
  rewardedInterstitialAd->onPaid.Clear();
  rewardedInterstitialAd->Destroy();
  rewardedInterstitialAd = nullptr;
}

// Unlike the interstitial and rewarded video loads, this keeps the advert already held; it is
// replaced only when a new one has arrived.
void AdMobManager::LoadRewardedInterstitial() {
  if (!isInitialized) return log(NotInitialized("LoadRewardedInterstitialAvailable"));
  if (isRewardedInterLoading) return;
  isRewardedInterLoading = true;
  LoadRewardedInterstitial(0);
}

void AdMobManager::LoadRewardedInterstitial(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(rewardedInterstitialID.size())) {
    log("LoadRewardedInterstitialAvailable! No unit id at position " + std::to_string(index) + ".");
    isRewardedInterLoading = false;
    return;
  }
  rewardedInterIndex = index;
  RewardedInterstitialAd::Load(
      rewardedInterstitialID[index], AdRequest{},
      [self = self_, index](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
        OnMain(self, [index, ad, error](AdMobManager& s) { s.OnRewardedInterstitialLoaded(index, ad, error); });
      });
}

void AdMobManager::OnRewardedInterstitialLoaded(int32_t index, std::shared_ptr<RewardedInterstitialAd> ad,
                                                const std::optional<AdError>& error) {
  if (index != rewardedInterIndex) return;
  if (error || !ad) {
    log("RewardedInterstitial load Failed: " + (error ? error->message : ""));
    if (rewardedInterIndex + 1 < static_cast<int32_t>(rewardedInterstitialID.size())) {
      LoadRewardedInterstitial(rewardedInterIndex + 1);
      // Returns with the loading flag still raised, because the walk goes on. A success and a
      // failure at the last id both fall through to the line that lowers it.
      return;
    }
  } else {
    log("RewardedInterstitial loaded");
    // Clears and destroys the earlier advert before the pointer is overwritten, so its events can
    // no longer reach the manager's state.
    DropRewardedInterstitial();
    rewardedInterstitialAd = ad;
    AttachRewardedInterstitialHandlers(ad);
  }
  isRewardedInterLoading = false;
}

void AdMobManager::AttachRewardedInterstitialHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  std::weak_ptr<RewardedInterstitialAd> weak = ad;
  // Guards against events that were queued before the advert was dropped or replaced: they run
  // later, find another advert or none, and change nothing.
  auto isCurrent = [weak](AdMobManager& s) {
    auto a = weak.lock();
    return a && s.rewardedInterstitialAd == a;
  };
  Ref<AdMobManager> self = self_;
  ad->onFailedToShow.Add([self, isCurrent](const AdError&) {
    OnMain(self, [isCurrent](AdMobManager& s) {
      if (!isCurrent(s)) return;
      // No new load starts here; the next call of isRewardedInterstitialAdAvailable finds no
      // advert and requests one.
      s.DropRewardedInterstitial();
      s.log("Rewarded interstitial ad has failed to present.");
    });
  });
  ad->onOpened.Add([] { Say("Rewarded interstitial ad has presented."); });
  ad->onClosed.Add([self, isCurrent] {
    OnMain(self, [isCurrent](AdMobManager& s) {
      if (!isCurrent(s)) return;
      s.log("Rewarded interstitial ad has dismissed presentation.");
      // Dropped before the new load, so the closed advert cannot be offered again while its
      // successor is on the way. The flag set last tells Update to report the outcome.
      s.DropRewardedInterstitial();
      s.LoadRewardedInterstitial();
      s.isRewardedInterClosed = true;
    });
  });
  ad->onPaid.Add([](const AdValue&) { Say("Rewarded interstitial ad has received a paid event."); });
}

bool AdMobManager::isRewardedInterstitialAdAvailable() {
  if (!isInitialized) {
    log(NotInitialized("isRewardedInterstitialAvailable"));
    return false;
  }
  if (rewardedInterstitialAd && rewardedInterstitialAd->CanShow()) return true;
  LoadRewardedInterstitial();
  return false;
}

void AdMobManager::ShowRewardedInterstitialAd(IRewardedInterstitialHandler* handler) {
  if (!isInitialized) return log(NotInitialized("ShowRewardedInterstitialAvailable"));
  if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShow()) return;
  log("Showing RewardedInterstitialAd");
  // Both flags are reset before the handler is stored, so the outcome of an earlier show is not
  // reported to the new handler.
  isRewardedInterClosed = false;
  isRewardedInterReward = false;
  _rewardedInterHandler = handler;
  // Finds out whether the handler is also an engine object whose life can be followed. A null
  // handler gives null here too.
  const Object* asObject = dynamic_cast<const Object*>(handler);
  // Remembers that there was an object at all. Once it is destroyed the life handle reads as null,
  // just as for a handler that never was one, and only this flag tells them apart. A handler of
  // the second kind must stay alive until Update has called it.
  rewardedInterHandlerIsObject_ = asObject != nullptr;
  rewardedInterHandlerLife_.reset(const_cast<Object*>(asObject));
  rewardedInterstitialAd->Show([self = self_](const Reward&) {
    OnMain(self, [](AdMobManager& s) { s.isRewardedInterReward = true; });
  });
}

// ---- reward hand-over -------------------------------------------------------------------------------

void AdMobManager::Update() {
  // Reads and clears the flag in one step, so a reward is paid once.
  if (isRewarded.exchange(false)) {
    log("Giving Reward");
    if (RewardHandle) {
      Callback action = RewardHandle;  // the action may replace the handle
      action();
    }
    LoadRewardedAd();
  }
  // Waits for the close and not for the reward, because the handler is told of either outcome:
  // granted if isRewardedInterReward was raised by then, dismissed otherwise.
  if (isRewardedInterClosed.exchange(false)) {
    log("Giving Reward For Rewarded Interstitial");
    IRewardedInterstitialHandler* handler = _rewardedInterHandler;
    // A handler that was a scene object and is gone by now hears nothing.
    if (handler && rewardedInterHandlerIsObject_ && !rewardedInterHandlerLife_) handler = nullptr;
    // The fields are cleared before the handler is called, so it may start another show from its
    // callback without its new registration being wiped afterwards.
    _rewardedInterHandler = nullptr;
    rewardedInterHandlerLife_ = nullptr;
    rewardedInterHandlerIsObject_ = false;
    if (handler) {
      if (isRewardedInterReward.exchange(false)) {
        handler->onRewardGranted();
      } else {
        handler->onRewardAdDismissedBeforeGrant();
      }
    }
    // Turned away while the load begun by the close handler is still running.
    LoadRewardedInterstitial();
  }
}

}  // namespace busway
