#include "game/services/cs_utility.h"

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

// The reward hand-over: the network's threads only raise flags; the game's
// actions run here, on the main thread.
void CSUtility::Update() {
  if (rewardedVideoAdClosed) {
    if (rewardedVideoAdCallbackAction && rewardedVideoAdisCompleted) {
      rewardedVideoAdisCompleted = false;
      rewardedVideoAdClosed = false;
      Callback action = rewardedVideoAdCallbackAction;  // the action may replace itself
      action();
    } else {
      rewardedVideoAdClosed = false;
      log("Rewarded Video Ad is not completed or callback is Null.");
    }
  }
  if (rewardedInterAdClosed) {
    rewardedInterAdClosed = false;
    if (rewardedInterAdCompleted) {
      if (rewardedInterCompletedCallBack) {
        Callback action = std::move(rewardedInterCompletedCallBack);
        rewardedInterCompletedCallBack = nullptr;
        rewardedInterAdCompleted = false;
        action();
      } else {
        log("Rewarded Inter Ad is not completed or callback is Null.");
      }
    } else {
      if (rewardedInterNotCompletedCallBack) {
        Callback action = std::move(rewardedInterNotCompletedCallBack);
        rewardedInterNotCompletedCallBack = nullptr;
        action();
      } else {
        log("Rewarded Inter Ad is not completed or callback is Null.");
      }
    }
  }
  if (OpenAdDismissed) {
    OpenAdDismissed = false;
    if (OpenAdBG) OpenAdBG->SetActive(false);
  }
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
