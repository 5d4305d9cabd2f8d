/*
 * Sets up the services object, runs its per-frame step and holds the plumbing that its advert
 * kinds share. A load's answer goes through AnswerLoad, which keeps the advert or has NextUnit try
 * another id; AttachShowHandlers then follows a shown advert from opening to closing and starts
 * the next load. Network events only record state on the main thread, such as the close on a
 * reward ticket, and Update later acts on it. `onScreen_` and the flags beside it keep full-screen
 * adverts from overlapping.
 */
#include "game/services/cs_utility.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "game/services/cp_image_fetcher.h"

namespace busway {

CSUtility::CSUtility()
    : downloader_(std::make_unique<CpImageFetcher>()), rewards_([this](const std::string& line) { log(line); }) {
  static const bool registered = (StaticState::Register("CSUtility",
                                                        [] {
                                                          _Instance = nullptr;
                                                          EnableTestMode = false;
                                                        }),
                                  true);
  (void)registered;
  // The pacing clock starts at construction, as if an advert had just been shown, not at zero.
  double now = Time::UtcNow();
  loadTime = now;
  lastAdShownTime = now;
}

// Quiet: the downloader cancels its transfers, and nothing here reaches the world.
CSUtility::~CSUtility() = default;

CSUtility* CSUtility::Instance() {
  if (!_Instance) {
    CSUtility* found = FindObjectOfType<CSUtility>();
    _Instance = found;
    if (found && found->gameObject()) DontDestroyOnLoad(found->gameObject());
  }
  return _Instance.get();
}

void CSUtility::Awake() {
  self_ = this;
  std::string assets = Application::setting("assets");
  if (!assets.empty()) downloader_->set_assetFolder(assets);
  FetchLimits limits;  // 8 MiB, bounded time and redirects, http(s) only
  limits.timeoutSeconds = 15.0;
  limits.connectTimeoutSeconds = 5.0;
  downloader_->set_limits(limits);
  // If Instance() found this object before its Awake ran, it is already registered and this block
  // is skipped.
  if (!_Instance) {
    _Instance = this;
    // Only roots can survive scene changes; a nested services object lives with its parent.
    if (gameObject()->parent() == nullptr) DontDestroyOnLoad(gameObject());
  }
  if (rewardedInter) rewardedInter->gameObject()->SetActive(false);
}

void CSUtility::Start() {
  log("Start Method Called.");
  Screen::set_sleepTimeout(Screen::NeverSleep);
  InitializeFirebase();
}

void CSUtility::OnDestroy() {
  // Zero means no subscription is held, so an object that never subscribed has nothing to remove.
  if (appStateSubscription_ != 0) {
    AppStateEventNotifier::AppStateChanged().Remove(appStateSubscription_);
    appStateSubscription_ = 0;
  }
  // Another services object being destroyed must not unregister the one in use.
  if (_Instance.get() == this) _Instance = nullptr;
}

// The per-frame step: rewards are handed to the game here, on the main thread,
// never inside the network's callbacks; then a rewarded request that waited
// for the screen is served; then the app-open backdrop goes once its advert has.
void CSUtility::Update() {
  rewards_.HandOver(Time::realtimeSinceStartup());
  if (!waitingRewardedShows_.empty() && !FullScreenAdUp()) {
    // Taken out of the queue before it runs, because the request may queue another and change the
    // vector. One is served per frame, since it may occupy the screen itself.
    Callback next = std::move(waitingRewardedShows_.front());
    waitingRewardedShows_.erase(waitingRewardedShows_.begin());
    next();
  }
  if (OpenAdDismissed) {
    OpenAdDismissed = false;
    if (OpenAdBG) OpenAdBG->SetActive(false);
  }
}

bool CSUtility::FullScreenAdUp() const {
  // AdShowingAtTheMoment turns true only when the opened event arrives; `onScreen_` covers the gap
  // after the show request, and `openAdShowPending_` the delay before an app-open show.
  return onScreen_ || openAdShowPending_ || AdShowingAtTheMoment || isShowingOpenAd || CPisBeingShown;
}

void CSUtility::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) { onScreen_ = ad; }

void CSUtility::FullScreenEnded(const FullScreenAd* ad) {
  // A late close from an earlier advert must not release a newer one, hence the comparison.
  if (onScreen_.get() == ad) onScreen_.reset();
}

void CSUtility::log(std::string_view msg) {
  if (EnableLogs) {
    Log::Info(std::string(kLogPrefix) + std::string(msg));
  } else if (logOnce) {
    logOnce = false;
    Log::Info(std::string(kLogPrefix) + "All Logs are Disabled");
  }
}

std::string CSUtility::UnitFor(int32_t& index, const std::string& high, const std::string& med,
                               const std::string& low) {
  // Without the three-id walk the index is pinned to 3, the low id's position, whatever it held
  // before.
  if (!UseTrippleIDs) {
    index = 3;
    return low;
  }
  if (index < 1 || index > 3) index = 1;  // an index is 1, 2 or 3 between operations
  return index == 1 ? high : index == 2 ? med : low;
}

bool CSUtility::NextUnit(const WaterfallTexts& texts, int32_t& index, const std::function<void()>& load, bool walks) {
  // Counting from 1, failures at 1 and 2 load 2 and 3; a failure at 3 puts the index back at 1 and
  // returns false. With `walks` false nothing is reloaded.
  AdWaterfall walk(texts, {.first = 1, .spentStartsOver = true}, [this](const std::string& line) { log(line); },
                   [this](const std::string& event) { logSimpleEvent(event); });
  return walk.Failed(index, 3, load, walks);
}

void CSUtility::AnswerLoad(bool loaded, const std::optional<AdError>& error, AnswerLines lines,
                           const std::function<void()>& keep, const WaterfallTexts& walk, int32_t& index,
                           const std::function<void()>& reload) {
  if (loaded) {
    log(lines.loaded);
    keep();
    return;
  }
  // A failed load may carry no error, so the message is added only when there is one.
  log(error ? std::string(lines.failed) + " with message: " + error->message : std::string(lines.failed));
  NextUnit(walk, index, reload, UseTrippleIDs);
}

void CSUtility::AttachShowHandlers(const std::shared_ptr<FullScreenAd>& ad, ShowLines lines,
                                   int32_t CSUtility::*index, void (CSUtility::*reload)(),
                                   std::shared_ptr<RewardTicket> ticket) {
  Ref<CSUtility> self = this;
  // A shared pointer captured in the advert's own handlers would keep the advert alive through
  // itself; the raw address is enough to recognise it.
  const FullScreenAd* key = ad.get();  // compared only, never followed
  ad->onOpened.Add([self, opened = lines.opened] {
    OnMain(self, [opened](CSUtility& s) {
      s.log(opened);
      s.lastAdShownTime = Time::UtcNow();
      s.AdShowingAtTheMoment = true;
    });
  });
  ad->onClosed.Add([self, closed = lines.closed, key, index, reload, ticket] {
    OnMain(self, [closed, key, index, reload, ticket](CSUtility& s) {
      s.log(closed);
      s.lastAdShownTime = Time::UtcNow();
      s.FullScreenEnded(key);
      // Member pointers let one handler serve several kinds. The index is reset before the reload,
      // so an advert that came from id 2 is followed by a fresh walk from id 1.
      s.*index = 1;
      (s.*reload)();
      s.AdShowingAtTheMoment = false;
      if (ticket) {
        // The close is only noted here; HandOver pays or settles it from Update. It reads the same
        // real-time clock, so a rewarded interstitial closed at 50.0 without a reward is settled
        // from 51.0 on.
        ticket->closed = true;
        ticket->closedAt = Time::realtimeSinceStartup();
      }
    });
  });
}

AdRequest CSUtility::NpaRequest() const {
  AdRequest request;
  request.AddExtra("npa", _Consent ? "0" : "1");
  return request;
}

bool CSUtility::InSplashScene() const { return SceneManager::GetActiveScene().name() == SplashSceneName; }

void CSUtility::LoadMainMenu(bool onlyFromSplash) {
  if (onlyFromSplash && !InSplashScene()) return;
  // The waiting routine is stopped and its handle cleared before the switch, so it cannot go on to
  // act after the menu has been requested.
  if (AdWaitCoroutine.valid()) {
    StopCoroutine(AdWaitCoroutine);
    AdWaitCoroutine = {};
  }
  SceneManager::LoadSceneAsync(MainMenuSceneName);
}

}  // namespace busway
