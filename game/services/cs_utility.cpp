#include "game/services/cs_utility.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "game/services/cp_image_fetcher.h"

namespace busway {

CSUtility::CSUtility() : downloader_(std::make_unique<CpImageFetcher>()) {
  static const bool registered = (StaticState::Register("CSUtility",
                                                        [] {
                                                          _Instance = nullptr;
                                                          EnableTestMode = false;
                                                        }),
                                  true);
  (void)registered;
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
  if (appStateSubscription_ != 0) {
    AppStateEventNotifier::AppStateChanged().Remove(appStateSubscription_);
    appStateSubscription_ = 0;
  }
  if (_Instance.get() == this) _Instance = nullptr;
}

// The per-frame step: rewards are handed to the game here, on the main thread,
// never inside the network's callbacks; then a rewarded request that waited
// for the screen is served; then the app-open backdrop goes once its advert has.
void CSUtility::Update() {
  HandOverRewards();
  if (!waitingRewardedShows_.empty() && !FullScreenAdUp()) {
    Callback next = std::move(waitingRewardedShows_.front());
    waitingRewardedShows_.erase(waitingRewardedShows_.begin());
    next();
  }
  if (OpenAdDismissed) {
    OpenAdDismissed = false;
    if (OpenAdBG) OpenAdBG->SetActive(false);
  }
}

void CSUtility::OpenTicket(const std::shared_ptr<RewardTicket>& ticket) {
  // A show whose reward never came is kept a while for a late one, not for ever.
  constexpr size_t kKeptShows = 8;
  if (rewardTickets_.size() >= kKeptShows) rewardTickets_.erase(rewardTickets_.begin());
  ticket->shown = true;
  rewardTickets_.push_back(ticket);
}

void CSUtility::HandOverRewards() {
  if (rewardTickets_.empty()) return;
  // A copy: an action may ask for the next rewarded advert, which adds a ticket.
  std::vector<std::shared_ptr<RewardTicket>> tickets = rewardTickets_;
  for (bool inter : {false, true}) {
    const char* notCompletedLine = inter ? "Rewarded Inter Ad is not completed or callback is Null."
                                         : "Rewarded Video Ad is not completed or callback is Null.";
    for (const auto& t : tickets) {
      if (t->inter != inter || !t->closed) continue;
      if (t->earned && !t->paid && !(inter && t->closeHandled)) {
        if (t->closeHandled) log("Rewarded Video Ad reward came after its close; paying it now.");
        t->paid = true;
        t->closeHandled = true;
        if (t->completed) {
          Callback action = t->completed;
          action();
        } else {
          log(notCompletedLine);
        }
      } else if (!t->earned && !t->closeHandled) {
        // The two outcomes exclude each other: give a late reward its chance first.
        if (inter && Time::realtimeSinceStartup() - t->closedAt < kLateRewardGraceSeconds) continue;
        t->closeHandled = true;
        if (inter && t->notCompleted) {
          Callback action = std::move(t->notCompleted);
          t->notCompleted = nullptr;
          action();
        } else {
          log(notCompletedLine);
        }
      }
    }
  }
  // A rewarded interstitial's outcome is settled once either action ran.
  std::erase_if(rewardTickets_, [](const auto& t) { return t->paid || (t->inter && t->closeHandled); });
}

bool CSUtility::FullScreenAdUp() const {
  return onScreen_ || openAdShowPending_ || AdShowingAtTheMoment || isShowingOpenAd || CPisBeingShown;
}

void CSUtility::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) { onScreen_ = ad; }

void CSUtility::FullScreenEnded(const FullScreenAd* ad) {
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

void CSUtility::OnMain(Ref<CSUtility> self, std::function<void(CSUtility&)> work) {
  MainThread::Post([self = std::move(self), work = std::move(work)] {
    if (CSUtility* s = self.get()) work(*s);
  });
}

std::string CSUtility::UnitFor(int32_t& index, const std::string& high, const std::string& med,
                               const std::string& low) {
  if (!UseTrippleIDs) {
    index = 3;
    return low;
  }
  if (index < 1 || index > 3) index = 1;  // an index is 1, 2 or 3 between operations
  return index == 1 ? high : index == 2 ? med : low;
}

AdRequest CSUtility::NpaRequest() const {
  AdRequest request;
  request.AddExtra("npa", _Consent ? "0" : "1");
  return request;
}

bool CSUtility::InSplashScene() const { return SceneManager::GetActiveScene().name() == SplashSceneName; }

void CSUtility::LoadMainMenu(bool onlyFromSplash) {
  if (onlyFromSplash && !InSplashScene()) return;
  if (AdWaitCoroutine.valid()) {
    StopCoroutine(AdWaitCoroutine);
    AdWaitCoroutine = {};
  }
  SceneManager::LoadSceneAsync(MainMenuSceneName);
}

}  // namespace busway
