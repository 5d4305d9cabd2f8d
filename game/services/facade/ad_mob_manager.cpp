/*
 * Requests, keeps, shows and discards banners and three kinds of full-screen advert for one
 * singleton component. initializeAds has to come first: until its answer has run OnInitSuccess,
 * the loads that take no index and the shows log a line and return. A load starts at position 0 of
 * the kind's id list, and a failure handler moves it to the next id, with one loading flag per
 * kind held up for the whole walk. Banner and full-screen code is written once, and BannerSlot or
 * Kind supplies references to the fields of the kind at hand. Callbacks that touch the manager go
 * through OnMain, and Update turns the flags they leave into calls to the game.
 */
#include "game/services/facade/ad_mob_manager.h"

#include <exception>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "game/services/ads/ad_waterfall.h"
#include "game/services/ads/on_main.h"
#include "sdk/ads/ads.h"

namespace busway {

namespace {
constexpr const char* kBannerRequestLine = "<color=red>===================Banner Request==================</color>";
constexpr const char* kLargeBannerRequestLine =
    "<color=red>===================Large Rectangele Banner Request==================</color>";

std::string NotInitialized(const char* what) { return std::string(what) + "! AdMob is Not Initialized yet."; }

// The manager logs each failure itself: its walks are silent.
const AdWaterfall kWalk({}, {.first = 0, .spentStartsOver = false}, nullptr);

// Lets go of a held full-screen advert: its handlers first, so nothing of it is heard again.
template <class Ad>
void Release(std::shared_ptr<Ad>& held) {
  // With nothing held this does nothing, so a load may drop twice in a row: StartLoading drops
  // first and LoadUnit then finds an empty field.
  if (!held) return;
  // The local pointer keeps the advert alive through the clearing and Destroy, while the manager's
  // field is already empty.
  std::shared_ptr<Ad> ad = std::move(held);
  held = nullptr;
  ad->onOpened.Clear();
  ad->onClosed.Clear();
  ad->onFailedToShow.Clear();
  ad->onImpression.Clear();
  ad->onClicked.Clear();
  ad->onPaid.Clear();
  ad->Destroy();
}
}  // namespace

// The fields and texts of one of the two banners, so both share one code path.
struct AdMobManager::BannerSlot {
  // The reference members point into the manager, so writing slot.loading changes isBannerLoading
  // or isBigBannerLoading itself. Slot fills them by position, so the order here must match its
  // two initialiser lists.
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

// self_ is the handle that callbacks copy in place of a bare this, which lets OnMain tell whether
// the component still exists.
AdMobManager::AdMobManager() : self_(this) {
  // A function-local static runs its initialiser once, so building several managers still
  // registers one reset. The comma expression only gives the static a value.
  static const bool registered = (StaticState::Register("AdMobManager", [] { adManager = nullptr; }), true);
  (void)registered;
}

// Quiet: adverts still held are dropped with their handlers; nothing here
// reaches the world, whose teardown runs no hooks.
AdMobManager::~AdMobManager() = default;

AdMobManager* AdMobManager::sharedManager() {
  // Covers a call made before the manager's own Awake. It does the same set-up as Awake, which
  // later finds itself registered and takes neither of its branches.
  if (!adManager) {
    if (AdMobManager* found = FindObjectOfType<AdMobManager>()) {
      adManager = found;
      if (found->gameObject()->parent() == nullptr) DontDestroyOnLoad(found->gameObject());
      Screen::set_sleepTimeout(Screen::NeverSleep);
    }
  }
  return adManager.get();
}

void AdMobManager::Awake() {
  if (!adManager) {
    adManager = this;
    // Only roots can survive scene changes; a nested manager lives with its parent.
    if (gameObject()->parent() == nullptr) DontDestroyOnLoad(gameObject());
    Screen::set_sleepTimeout(Screen::NeverSleep);
  } else if (adManager.get() != this) {
    // A second manager removes its whole game object, not just this component, and leaves the
    // registered one in place.
    Destroy(gameObject());
  }
}

void AdMobManager::OnDestroy() {
  DropBanner(false);
  DropBanner(true);
  DropInterstitial();
  DropRewarded();
  DropRewardedInterstitial();
  // A duplicate that Awake turned away comes through here too; without the comparison its end
  // would unregister the real manager.
  if (adManager.get() == this) adManager = nullptr;
}

void AdMobManager::log(std::string_view msg) const { Say(msg); }

void AdMobManager::Say(std::string_view msg) { Log::Info(std::string(TAG) + std::string(msg)); }

AdRequest AdMobManager::NpaRequest() const {
  AdRequest request;
  // Consent is read when the request is built, so a changed flag affects later requests and not
  // one already sent. With consent given the extra is "0", without it "1".
  request.AddExtra("npa", consent ? "0" : "1");
  return request;
}

// ---- start ---------------------------------------------------------------------

void AdMobManager::initializeAds(bool consentGiven, Callback callBack) {
  log("InitializationCalling");
  // Stored before the network starts, because the loads begun in OnInitSuccess already read it
  // through NpaRequest.
  consent = consentGiven;
  AdNetwork::Get().Initialize([self = self_, callBack = std::move(callBack)](const InitializationStatus&) {
    OnMain(self, [callBack](AdMobManager& s) {
      // The manager is set up before the caller's action runs, so that action can already show a
      // banner or ask for an advert. An empty callBack is allowed.
      s.OnInitSuccess();
      if (callBack) callBack();
    });
  });
}

void AdMobManager::OnInitSuccess() {
  log("Initialization Successful");
  // Has to be raised before the loads below, since StartLoading turns back while it is false.
  // Banners are not requested here; they wait for a show or load call.
  isInitialized = true;
  LoadInterstitialAd();
  LoadRewardedAd();
  if (isRewardedInterRequired) LoadRewardedInterstitial();
}

// ---- banners -----------------------------------------------------------------------

AdMobManager::BannerSlot AdMobManager::Slot(bool large) {
  if (large) {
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
  // Size and position are stored instead of passed along because a retry further down the id list
  // carries only an index and reads them from the fields.
  bannerAdSize = size;
  bannerAdPosition = position;
  LoadBanner(false, 0, true);
}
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
  // Set before the load, since OnBannerLoaded removes a banner that arrives under Hiding. If a
  // load is already running, LoadBanner returns early and this status alone lets the arriving
  // banner stay.
  slot.status = BannerStatus::Showing;
  large ? LoadLargeBannerAd(size, position) : LoadBannerAd(size, position);
}

void AdMobManager::HideBanner(bool large) {
  BannerSlot slot = Slot(large);
  DropBanner(large);
  // Dropping the view also silences a load still under way, so no answer will come to lower the
  // flag. Left up, it would block each later first attempt.
  slot.loading = false;
  slot.status = BannerStatus::Hiding;
}

void AdMobManager::DropBanner(bool large) {
  BannerSlot slot = Slot(large);
  if (!slot.view) return;
  // The field is emptied before Destroy, so events already queued for this view no longer match
  // the current one and are ignored.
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
  // Just the start of a walk is checked. A retry runs while loading is true and would be refused
  // by the same test. The checks stand before DropBanner so that a repeated call does not tear
  // down the request in progress.
  if (firstAttempt) {
    if (!isInitialized) return log(NotInitialized(slot.loadName));
    if (slot.loading) return;
  }
  DropBanner(large);
  // An empty id list ends here at index 0. The old banner is gone by then, and the flag is lowered
  // so that a later call can try again.
  if (!kWalk.Holds(index, slot.ids.size())) {
    log(std::string(slot.loadName) + "! No unit id at position " + std::to_string(index) + ".");
    slot.loading = false;
    return;
  }
  // OnBannerFailed continues from this stored position, so it must name the id being requested.
  slot.index = index;
  std::shared_ptr<BannerView> view = BannerView::Create(slot.ids[index], slot.size, slot.position);
  slot.view = view;
  // The handlers live inside the view, so a strong pointer captured in them would make the view
  // keep itself alive.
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
      // v holds the view until the handler returns, even when the handler drops it from the slot.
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
  // These two only write a log line through the static Say, so they need neither the manager nor
  // the main thread.
  view->onOpened.Add([opened] { Say(opened); });
  view->onClosed.Add([closed] { Say(closed); });
  Log::Info(slot.requestLine);
  view->LoadAd(NpaRequest());
  // Raised by the first attempt only; retries find it up already, and it comes down on success, on
  // the end of the list or on hiding.
  if (firstAttempt) slot.loading = true;
}

void AdMobManager::OnBannerLoaded(bool large, const std::shared_ptr<BannerView>&) {
  BannerSlot slot = Slot(large);
  slot.loading = false;
  log(std::string("Handle") + slot.eventName + "Loaded event received");
  // Reached when a banner was loaded without being shown first: the status starts as Hiding, and
  // just ShowBanner changes it to Showing. The view is then destroyed, not kept for later.
  if (slot.status == BannerStatus::Hiding) {
    HideBanner(large);
    log(large ? "HandleLargeBannerAdHide Call Received" : "HandleBannerAdHide Call Received");
  }
}

void AdMobManager::OnBannerFailed(bool large, const std::shared_ptr<BannerView>&, const AdError& error) {
  BannerSlot slot = Slot(large);
  log(std::string("HandleFailedToReceive") + slot.eventName + " event received with message: " + error.message);
  // slot.index is a reference to the manager's field, so the lambda requests whatever position the
  // walk has moved it to. With three ids, a failure at 0 leads to a request for 1, and a failure
  // at 2 ends the walk and lowers the flag. The next first attempt starts at 0 again.
  if (!kWalk.Failed(slot.index, slot.ids.size(), [&] { LoadBanner(large, slot.index, false); })) slot.loading = false;
}

// ---- the full-screen kinds' waterfall ------------------------------------------------

// One full-screen kind's fields and texts.
template <class Ad>
struct AdMobManager::Kind {
  // As in BannerSlot, the references reach the manager's own fields, and KindOf fills the members
  // in this order.
  std::shared_ptr<Ad>& ad;
  bool& loading;
  int32_t& index;
  const std::vector<std::string>& ids;
  const char* loadName;    // "InterstitialLoad", ...: starts the kind's own log lines
  const char* failedLine;  // followed by the network's message
  void (AdMobManager::*dropBeforeLoad)();  // none: the held advert stays until a new one loads
  // Points at the kind's public index overload and not at LoadUnit, so interstitial retries also
  // pass through the try block there.
  void (AdMobManager::*loadAt)(int32_t index);
  bool personalised;  // the request carries the "npa" extra
};

template <>
AdMobManager::Kind<InterstitialAd> AdMobManager::KindOf<InterstitialAd>() {
  // The cast picks the overload taking an index; the bare name would be ambiguous to a reader and
  // leaves the choice implicit.
  return {interstitial, isInterLoading, interIndex, interID, "InterstitialLoad",
          "HandleFailedToReceiveInterstitialAd event received with message: ", &AdMobManager::DropInterstitial,
          static_cast<void (AdMobManager::*)(int32_t)>(&AdMobManager::LoadInterstitialAd), true};
}

template <>
AdMobManager::Kind<RewardedAd> AdMobManager::KindOf<RewardedAd>() {
  return {rewardedAd, isRewardedLoading, rewardedIndex, rewardedID, "RewardedLoad",
          "HandleRewardedAdFailedToLoad event received with message: ", &AdMobManager::DropRewarded,
          static_cast<void (AdMobManager::*)(int32_t)>(&AdMobManager::LoadRewardedAd), true};
}

template <>
AdMobManager::Kind<RewardedInterstitialAd> AdMobManager::KindOf<RewardedInterstitialAd>() {
  // The null entry means the held advert is not dropped before a load; Keep replaces it once a new
  // one has arrived. The final false sends a plain AdRequest without the extra.
  return {rewardedInterstitialAd, isRewardedInterLoading, rewardedInterIndex, rewardedInterstitialID,
          "LoadRewardedInterstitialAvailable", "RewardedInterstitial load Failed: ", nullptr,
          static_cast<void (AdMobManager::*)(int32_t)>(&AdMobManager::LoadRewardedInterstitial), false};
}

// The first attempt: not twice at once, and only once the network is up.
template <class Ad>
void AdMobManager::StartLoading() {
  Kind<Ad> kind = KindOf<Ad>();
  if (!isInitialized) return log(NotInitialized(kind.loadName));
  if (kind.loading) return;
  // For interstitials and rewarded videos a new load gives up the held advert, even one that could
  // still be shown.
  if (kind.dropBeforeLoad) (this->*kind.dropBeforeLoad)();
  // Raised before the load call because LoadUnit lowers it when the list has no such position. In
  // the reverse order an empty list would leave it up and block later loads.
  kind.loading = true;
  (this->*kind.loadAt)(0);
}

template <class Ad>
bool AdMobManager::Available(const char* name) {
  if (!isInitialized) {
    log(NotInitialized(name));
    return false;
  }
  Kind<Ad> kind = KindOf<Ad>();
  if (kind.ad && kind.ad->CanShow()) return true;
  // Asking repeatedly does not pile up requests, as StartLoading returns while one walk is
  // running. After a walk has ended without an advert, the next question starts a new one at 0.
  StartLoading<Ad>();
  return false;
}

template <class Ad>
void AdMobManager::LoadUnit(int32_t index) {
  Kind<Ad> kind = KindOf<Ad>();
  if (kind.dropBeforeLoad) (this->*kind.dropBeforeLoad)();
  if (!kWalk.Holds(index, kind.ids.size())) {
    log(std::string(kind.loadName) + "! No unit id at position " + std::to_string(index) + ".");
    kind.loading = false;
    return;
  }
  // Doubles as the mark of the current attempt: the callback carries its own copy of index, and
  // OnUnitLoaded compares the two.
  kind.index = index;
  Ad::Load(kind.ids[index], kind.personalised ? NpaRequest() : AdRequest{},
           [self = self_, index](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
             OnMain(self, [index, ad, error](AdMobManager& s) { s.OnUnitLoaded<Ad>(index, ad, error); });
           });
}

template <class Ad>
void AdMobManager::OnUnitLoaded(int32_t index, std::shared_ptr<Ad> ad, const std::optional<AdError>& error) {
  Kind<Ad> kind = KindOf<Ad>();
  // If the walk stands at 1, a late answer for 0 is dropped here and leaves the loading flag to
  // the attempt still running.
  if (index != kind.index) return;  // an answer to an attempt that was given up
  if (error || !ad) {
    log(kind.failedLine + (error ? error->message : ""));
    // The flag stays up while another id is tried and comes down when none is left. The lambda
    // reads kind.index through the reference, after the walk has moved it.
    if (!kWalk.Failed(kind.index, kind.ids.size(), [&] { (this->*kind.loadAt)(kind.index); })) kind.loading = false;
    return;
  }
  // The type of ad selects the Keep overload, which stores the advert and attaches that kind's
  // handlers.
  Keep(ad);
  kind.loading = false;
}

// ---- interstitials ---------------------------------------------------------------------

void AdMobManager::DropInterstitial() { Release(interstitial); }

void AdMobManager::LoadInterstitialAd() { StartLoading<InterstitialAd>(); }

void AdMobManager::LoadInterstitialAd(int32_t index) {
  try {
    LoadUnit<InterstitialAd>(index);
  } catch (const std::exception& e) {
    log(std::string("InterstitialAd Load Failed with errorr: ") + e.what());
    // An exception means no answer may follow, so the flag is lowered here; otherwise StartLoading
    // would refuse interstitials from then on.
    isInterLoading = false;
  }
}

void AdMobManager::Keep(const std::shared_ptr<InterstitialAd>& ad) {
  interstitial = ad;
  log("HandleInterstitialAdLoaded event received");
  // Held weakly for the same reason as a banner view: the closure is stored in the advert itself.
  std::weak_ptr<InterstitialAd> weak = ad;
  ad->onOpened.Add([] { Say("HandleInterstitialAdOpened event received"); });
  ad->onClosed.Add([self = self_, weak] {
    OnMain(self, [weak](AdMobManager& s) {
      auto shown = weak.lock();
      if (!shown || s.interstitial != shown) return;
      s.log("HandleInterstitialAdClosed event received");
      // Releases the advert just closed and starts again at position 0, so the next one is fetched
      // ahead of its show.
      s.LoadInterstitialAd();
    });
  });
}

bool AdMobManager::isInterstitialAdAvailable() { return Available<InterstitialAd>("isInterstitialAvailable"); }

void AdMobManager::ShowInterstitialAd() {
  if (!isInitialized) return log(NotInitialized("InterstitialShow"));
  try {
    // When none is ready, the check starts a load and this call ends; the advert is not shown by
    // itself once it arrives.
    if (isInterstitialAdAvailable()) interstitial->Show();
  } catch (const std::exception& e) {
    log(std::string("InterstitialShow Failed! ") + e.what());
  }
}

// ---- rewarded video ---------------------------------------------------------------------------

void AdMobManager::DropRewarded() { Release(rewardedAd); }

void AdMobManager::LoadRewardedAd() { StartLoading<RewardedAd>(); }

void AdMobManager::LoadRewardedAd(int32_t index) { LoadUnit<RewardedAd>(index); }

void AdMobManager::Keep(const std::shared_ptr<RewardedAd>& ad) {
  rewardedAd = ad;
  log("HandleRewardedAdLoaded event received");
  ad->onOpened.Add([] { Say("HandleRewardedAdOpening event received"); });
  ad->onFailedToShow.Add(
      [](const AdError& e) { Say("HandleRewardedAdFailedToShow event received with message: " + e.message); });
  // Closing starts no load here, unlike for interstitials. Update loads the next one after paying
  // a reward; without a reward, the next availability check does so if the held advert cannot be
  // shown.
  ad->onClosed.Add([] { Say("HandleRewardedAdClosed event received"); });
}

bool AdMobManager::isRewardedAdAvailable() { return Available<RewardedAd>("RewaredAvailable"); }

void AdMobManager::ShowRewardedAd(Callback callBack) {
  isRewarded = false;
  if (!isInitialized) return log(NotInitialized("RewardedShow"));
  try {
    if (!isRewardedAdAvailable()) return;
    // Stored only when an advert is ready, and before Show, so that the action is in place by the
    // time the reward is raised.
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

void AdMobManager::DropRewardedInterstitial() { Release(rewardedInterstitialAd); }

void AdMobManager::LoadRewardedInterstitial() { StartLoading<RewardedInterstitialAd>(); }

void AdMobManager::LoadRewardedInterstitial(int32_t index) { LoadUnit<RewardedInterstitialAd>(index); }

void AdMobManager::Keep(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  log("RewardedInterstitial loaded");
  // Must come before the assignment, or it would release the advert that has just arrived.
  DropRewardedInterstitial();
  rewardedInterstitialAd = ad;
  AttachRewardedInterstitialHandlers(ad);
}

void AdMobManager::AttachRewardedInterstitialHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
  std::weak_ptr<RewardedInterstitialAd> weak = ad;
  // Filters events of an advert that was replaced or dropped while they waited for the main
  // thread.
  auto isCurrent = [weak](AdMobManager& s) {
    auto a = weak.lock();
    return a && s.rewardedInterstitialAd == a;
  };
  Ref<AdMobManager> self = self_;
  ad->onFailedToShow.Add([self, isCurrent](const AdError&) {
    OnMain(self, [isCurrent](AdMobManager& s) {
      if (!isCurrent(s)) return;
      // Nothing else follows a failed show: isRewardedInterClosed stays down, so Update calls
      // neither handler method, and no new load begins here.
      s.DropRewardedInterstitial();
      s.log("Rewarded interstitial ad has failed to present.");
    });
  });
  ad->onOpened.Add([] { Say("Rewarded interstitial ad has presented."); });
  ad->onClosed.Add([self, isCurrent] {
    OnMain(self, [isCurrent](AdMobManager& s) {
      if (!isCurrent(s)) return;
      s.log("Rewarded interstitial ad has dismissed presentation.");
      s.DropRewardedInterstitial();
      // Needs the drop above, because StartLoading does not release this kind itself.
      s.LoadRewardedInterstitial();
      // The close, not the reward, starts the hand-over in Update, so a handler also hears about a
      // video left early.
      s.isRewardedInterClosed = true;
    });
  });
  ad->onPaid.Add([](const AdValue&) { Say("Rewarded interstitial ad has received a paid event."); });
}

bool AdMobManager::isRewardedInterstitialAdAvailable() {
  return Available<RewardedInterstitialAd>("isRewardedInterstitialAvailable");
}

void AdMobManager::ShowRewardedInterstitialAd(IRewardedInterstitialHandler* handler) {
  if (!isInitialized) return log(NotInitialized("ShowRewardedInterstitialAvailable"));
  // Unlike the interstitial and rewarded shows, this one starts no load when nothing is ready.
  if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShow()) return;
  log("Showing RewardedInterstitialAd");
  // Both flags are lowered before the show so that what an earlier advert left behind cannot
  // decide this one's outcome.
  isRewardedInterClosed = false;
  isRewardedInterReward = false;
  _rewardedInterHandler = handler;
  const Object* asObject = dynamic_cast<const Object*>(handler);
  // An empty rewardedInterHandlerLife_ could mean a handler that was never a scene object or one
  // since destroyed; this flag tells the two apart. For a null handler the cast gives null and the
  // flag is false.
  rewardedInterHandlerIsObject_ = asObject != nullptr;
  rewardedInterHandlerLife_.reset(const_cast<Object*>(asObject));
  rewardedInterstitialAd->Show([self = self_](const Reward&) {
    OnMain(self, [](AdMobManager& s) { s.isRewardedInterReward = true; });
  });
}

// ---- reward hand-over -------------------------------------------------------------------------------

void AdMobManager::Update() {
  // exchange reads and lowers the flag in one step, so one raised flag pays once, and one raised
  // during the action is seen by a later Update.
  if (isRewarded.exchange(false)) {
    log("Giving Reward");
    if (RewardHandle) {
      Callback action = RewardHandle;  // the action may replace the handle
      action();
    }
    LoadRewardedAd();
  }
  if (isRewardedInterClosed.exchange(false)) {
    log("Giving Reward For Rewarded Interstitial");
    IRewardedInterstitialHandler* handler = _rewardedInterHandler;
    // A handler that was a scene object and is gone by now hears nothing.
    if (handler && rewardedInterHandlerIsObject_ && !rewardedInterHandlerLife_) handler = nullptr;
    // The fields are cleared before the handler is called, so a handler that shows another advert
    // from inside its callback keeps its new registration.
    _rewardedInterHandler = nullptr;
    rewardedInterHandlerLife_ = nullptr;
    rewardedInterHandlerIsObject_ = false;
    if (handler) {
      // An earned reward and an early dismissal exclude each other: exactly one of the two methods
      // is called for a live handler.
      if (isRewardedInterReward.exchange(false)) {
        handler->onRewardGranted();
      } else {
        handler->onRewardAdDismissedBeforeGrant();
      }
    }
    // The close handler has usually begun this load already, and StartLoading then returns at once
    // because the flag is up.
    LoadRewardedInterstitial();
  }
}

}  // namespace busway
