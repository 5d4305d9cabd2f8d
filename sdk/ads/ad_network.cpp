/*
 * Simulates an advert network on the engine clock. Loads, failed shows, clicks, visibility changes
 * and the start-up completion become callbacks in one time-ordered schedule. BeginFrame lets the
 * presenter advance a busy screen, then hands the due callbacks to the worker thread, which runs
 * them. The mutex guards the schedule, overrides, history, banner list and request configuration;
 * it is not recursive, so no method may call Schedule while holding it.
 */
#include "sdk/ads/ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "sdk/ads/banner_view.h"
#include "sdk/ads/full_screen_ad.h"
#include "sdk/worker/worker_thread.h"

namespace busway {
namespace {
// Frame steps of 1/60 s do not add up exactly; a due time this close is due.
constexpr double kDueMargin = 1e-9;
constexpr const char* kEveryUnit = "*";

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

bool IsValidUnitId(const std::string& unitId) {
  // none_of is true for an empty string, hence the separate test. The cast is needed because
  // isspace is undefined for negative char values.
  return !unitId.empty() && std::none_of(unitId.begin(), unitId.end(), [](char c) { return std::isspace(uint8_t(c)); });
}
}  // namespace

AdNetwork& AdNetwork::Get() { return World::Get().System<AdNetwork>(); }

AdNetwork::AdNetwork()
    : EngineSystem(kBeginFrame),
      screen_([this](double delay, std::function<void()> callback) { Schedule(delay, std::move(callback)); }),
      presenter_(std::make_unique<HeadlessPresenter>()),
      thread_(std::make_unique<WorkerThread>("ad network")) {}

AdNetwork::~AdNetwork() {
  // Join first: queued callbacks may reach into this network.
  thread_.reset();
}

void AdNetwork::Configure(AdNetworkConfig config) { config_ = std::move(config); }

void AdNetwork::LoadConfigFile(const std::string& path) { Configure(AdNetworkConfig::LoadFile(path)); }

void AdNetwork::OverrideNextLoad(std::string unitId, LoadOutcome outcome) {
  std::lock_guard lock(mutex_);
  Override next{outcome, nextOrder_++};
  // A fresh wildcard starts with an empty used set, so units that an earlier one already answered
  // are answered once more.
  if (unitId == kEveryUnit) wildcard_ = Wildcard{next, {}};
  else overrides_[std::move(unitId)] = next;
}

LoadOutcome AdNetwork::TakeOutcome(const std::string& unitId, LoadOutcome configured) {
  std::lock_guard lock(mutex_);
  std::optional<Override> chosen;
  if (auto it = overrides_.find(unitId); it != overrides_.end()) {
    chosen = it->second;
    overrides_.erase(it);
  }
  // Both answer "the next load": the newer one says how, and both are spent.
  if (wildcard_ && wildcard_->used.insert(unitId).second) {
    if (!chosen || wildcard_->override.order > chosen->order) chosen = wildcard_->override;
  }
  return chosen ? chosen->outcome : configured;
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  Log::Info("ad network: starting");
  InitializationStatus status = config_.initStatus;
  Schedule(config_.initLatency, [this, status, onComplete] {
    // Set before the completion runs, so a handler that asks initialized() already gets true.
    initialized_ = true;
    if (onComplete) onComplete(status);
  });
}

void AdNetwork::SetRequestConfiguration(RequestConfiguration configuration) {
  std::lock_guard lock(mutex_);
  requestConfiguration_ = std::move(configuration);
}

RequestConfiguration AdNetwork::requestConfiguration() const {
  std::lock_guard lock(mutex_);
  return requestConfiguration_;
}

void AdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  presenter_ = presenter ? std::move(presenter) : std::make_unique<HeadlessPresenter>();
}

void AdNetwork::SetAppVisibility(AppVisibility visibility) {
  bool toForeground = visibility == AppVisibility::Foreground;
  Log::Info(toForeground ? "ad network: app came to the foreground" : "ad network: app went to the background");
  // The flag changes at once, so ShowFullScreen refuses straight away, while the event waits for a
  // frame to dispatch it.
  foreground_ = toForeground;
  Schedule(0.0, [this, visibility] { appStateChanged_.Fire(visibility); });
}

std::vector<LoadRecord> AdNetwork::loadHistory() const {
  std::lock_guard lock(mutex_);
  return history_;
}

void AdNetwork::TrackBanner(std::weak_ptr<BannerView> view) {
  std::lock_guard lock(mutex_);
  banners_.push_back(std::move(view));
}

std::vector<BannerSnapshot> AdNetwork::banners() const {
  std::lock_guard lock(mutex_);
  std::vector<BannerSnapshot> out;
  for (const auto& weak : banners_) {
    auto view = weak.lock();
    if (view && !view->destroyed()) out.push_back({view->adUnitId(), view->size(), view->placement(), view->visible()});
  }
  return out;
}

bool AdNetwork::ClickBanner(const std::string& unitId) {
  std::shared_ptr<BannerView> target;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : banners_) {
      auto view = weak.lock();
      // There is no break: with several visible banners of one unit, the one tracked last gets the
      // click.
      if (view && view->adUnitId() == unitId && view->visible()) target = view;
    }
  }
  if (!target) {
    Log::Warning("ad network: no visible banner " + unitId + " to click");
    return false;
  }
  // The block above has released the mutex, which Schedule takes again. The captured shared_ptr
  // keeps the banner alive until the click is delivered.
  Schedule(0.0, [target] { target->Click(); });
  return true;
}

void AdNetwork::Load(AdKind kind, const std::string& unitId, const AdRequest& request,
                     std::function<void(const LoadResult&)> deliver) {
  UnitBehaviour behaviour = config_.BehaviourOf(unitId);
  LoadOutcome outcome = TakeOutcome(unitId, behaviour.outcome);
  if (noFillEverywhere_) outcome = LoadOutcome::NoFill;
  if (!IsValidUnitId(unitId)) {
    // An invalid id outranks both the override and the no-fill switch, and fails without the
    // configured latency. TakeOutcome has already run, so a pending override is spent all the
    // same.
    outcome = LoadOutcome::InvalidRequest;
    behaviour.latency = 0.0;
    Log::Warning("ad network: " + std::string(AdKindName(kind)) + " load with an invalid unit id \"" + unitId + "\"");
  }
  double now = Now();
  {
    std::lock_guard lock(mutex_);
    history_.push_back({kind, unitId, request, outcome, now, behaviour.latency});
  }
  Log::Info("ad network: " + std::string(AdKindName(kind)) + " load of " + unitId + " answers " +
            std::string(LoadOutcomeName(outcome)) + " in " + Seconds(behaviour.latency));
  LoadResult result{kind, unitId, std::nullopt, now + behaviour.latency, behaviour};
  if (outcome != LoadOutcome::Fill) result.error = LoadOutcomeError(outcome);
  Schedule(behaviour.latency, [deliver, result] {
    if (deliver) deliver(result);
  });
}

void AdNetwork::ShowFullScreen(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onUserEarnedReward) {
  if (auto blocker = ad->ShowBlocker()) return FailShow(ad, *blocker);
  if (screen_.busy()) {
    return FailShow(ad, AdError::Show(ShowErrorCode::InternalError, "Another full-screen ad is on screen."));
  }
  if (!foreground_) {
    return FailShow(ad, AdError::Show(ShowErrorCode::AppNotForeground, "The app is not in the foreground."));
  }
  // Reached only when the advert has no objection, the screen is free and the app is in the
  // foreground, so a refused show leaves the advert unmarked.
  ad->MarkShown();
  Log::Info("ad network: showing " + std::string(AdKindName(ad->kind())) + " " + ad->adUnitId());
  screen_.Present(std::move(ad), std::move(onUserEarnedReward), Now());
}

void AdNetwork::FailShow(const std::shared_ptr<FullScreenAd>& ad, AdError error) {
  Log::Warning("ad network: cannot show " + std::string(AdKindName(ad->kind())) + " " + ad->adUnitId() + " (" +
               error.ToString() + ")");
  // A destroyed advert stays silent, as it does for every other event.
  Schedule(0.0, [ad, error] {
    if (!ad->destroyed()) ad->onFailedToShow.Fire(error);
  });
}

void AdNetwork::Schedule(double delay, std::function<void()> callback) {
  // A time of NaN or positive infinity would never compare as due, and the callback would stay
  // queued for good.
  if (!std::isfinite(delay) || delay < 0.0) delay = 0.0;
  double at = Now() + delay;
  std::lock_guard lock(mutex_);
  schedule_.push_back({at, nextOrder_++, std::move(callback)});
}

double AdNetwork::Now() const {
  // The network's thread never reaches into the world; it reads the time of
  // the frame that handed it its work.
  return MainThread::IsMainThread() ? Time::realtimeSinceStartup() : lastNow_.load();
}

void AdNetwork::BeginFrame() {
  double now = Time::realtimeSinceStartup();
  // Stored before dispatching, so a callback that schedules more work from the network's thread
  // does not count its delay from an older frame.
  lastNow_ = now;
  // Updating before the dispatch lets events scheduled without delay leave in this same frame.
  if (screen_.busy()) presenter_->Update(screen_);
  DispatchDue(now);
}

void AdNetwork::DispatchDue(double now) {
  std::vector<Due> due;
  {
    std::lock_guard lock(mutex_);
    // Due entries move to the front, and notDue points at the first entry that stays queued.
    auto notDue = std::stable_partition(schedule_.begin(), schedule_.end(),
                                        [now](const Due& d) { return d.at <= now + kDueMargin; });
    due.assign(std::make_move_iterator(schedule_.begin()), std::make_move_iterator(notDue));
    schedule_.erase(schedule_.begin(), notDue);
  }
  // One long frame can make several callbacks due: 2.10 goes before 2.30 even if it was scheduled
  // later, and equal times keep their scheduling order.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  for (Due& d : due) thread_->Post(std::move(d.callback));
}

}  // namespace busway
