#pragma once
// The in-process test ad network. It answers loads as data/ad-network.json
// says, after latencies measured on the engine clock, and sends completions
// and advert events from its own thread, as real networks do: the game hops
// to the main thread itself.
//
// Every frame (BeginFrame) it hands the events that are due to its thread and
// counts them as background work, so a deterministic frame waits for them
// before it runs the main-thread queue and a headless run never sleeps.
//
// One network per world: AdNetwork::Get(). A world reset joins its thread and
// drops what had not been sent.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_network_config.h"
#include "sdk/ads/ad_position.h"
#include "sdk/ads/ad_presenter.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_screen.h"
#include "sdk/ads/ad_size.h"
#include "sdk/ads/initialization_status.h"
#include "sdk/ads/load_result.h"
#include "sdk/ads/request_configuration.h"

namespace busway {

class BannerView;
class FullScreenAd;
class WorkerThread;

enum class AppVisibility { Foreground, Background };

// One load as it was asked and answered; tests read these back.
struct LoadRecord {
  AdKind kind;
  std::string unitId;
  AdRequest request;
  LoadOutcome outcome;
  double requestedAt;  // engine real time
  double latency;
};

struct BannerSnapshot {
  std::string unitId;
  AdSize size;
  BannerPlacement placement;
  bool visible;
};

class AdNetwork : public EngineSystem {
 public:
  // Main thread.
  static AdNetwork& Get();

  AdNetwork();
  ~AdNetwork() override;

  // Behaviour.
  void Configure(AdNetworkConfig config);
  // A missing or unreadable file is logged and the built-in behaviour used.
  void LoadConfigFile(const std::string& path);
  const AdNetworkConfig& config() const { return config_; }
  // The next load of `unitId` ("*": of every unit) answers `outcome`,
  // whatever the configuration says; later loads are back to normal.
  void OverrideNextLoad(std::string unitId, LoadOutcome outcome);
  // While set, every load of every unit answers no fill, whatever the
  // configuration or an override says, and an advert loaded before cannot be
  // shown (CanShow is false): the player switched adverts off.
  void SetNoFillEverywhere(bool on) { noFillEverywhere_ = on; }
  bool noFillEverywhere() const { return noFillEverywhere_; }

  // Start: the completion runs on the network's thread with every adapter's status.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool initialized() const { return initialized_; }
  void SetRequestConfiguration(RequestConfiguration configuration);
  RequestConfiguration requestConfiguration() const;

  // Presentation. A null presenter puts back the headless one.
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  AdPresenter& presenter() { return *presenter_; }
  AdScreen& screen() { return screen_; }
  std::optional<OnScreenAd> onScreen() const { return screen_.current(); }

  // Foreground and background, raised by the app and by scripts.
  void SetAppVisibility(AppVisibility visibility);
  bool foreground() const { return foreground_; }
  AdEvent<AppVisibility>& appStateChanged() { return appStateChanged_; }

  // Inspection.
  std::vector<LoadRecord> loadHistory() const;
  // Live banners in creation order, for drawing and for tests.
  std::vector<BannerSnapshot> banners() const;
  // A click on the visible banner of `unitId`; false when there is none.
  bool ClickBanner(const std::string& unitId);

  // Used by the advert classes (main thread).
  void Load(AdKind kind, const std::string& unitId, const AdRequest& request,
            std::function<void(const LoadResult&)> deliver);
  void ShowFullScreen(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onUserEarnedReward);
  void TrackBanner(std::weak_ptr<BannerView> view);
  // Runs `callback` on the network's thread once `delay` seconds of engine
  // real time have passed (at the first frame that reaches it).
  void Schedule(double delay, std::function<void()> callback);

  void BeginFrame() override;

 private:
  struct Due {
    double at;
    uint64_t order;
    std::function<void()> callback;
  };
  struct Override {
    LoadOutcome outcome;
    uint64_t order;
  };
  struct Wildcard {
    Override override;
    std::set<std::string> used;  // units whose next load it already answered
  };

  double Now() const;
  LoadOutcome TakeOutcome(const std::string& unitId, LoadOutcome configured);
  void FailShow(const std::shared_ptr<FullScreenAd>& ad, AdError error);
  void DispatchDue(double now);

  AdNetworkConfig config_ = AdNetworkConfig::Defaults();
  mutable std::mutex mutex_;
  std::vector<Due> schedule_;
  uint64_t nextOrder_ = 0;
  std::map<std::string, Override> overrides_;
  std::optional<Wildcard> wildcard_;
  std::vector<LoadRecord> history_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  RequestConfiguration requestConfiguration_;

  std::atomic<bool> initialized_{false};
  std::atomic<bool> foreground_{true};
  std::atomic<bool> noFillEverywhere_{false};
  std::atomic<double> lastNow_{0.0};
  AdEvent<AppVisibility> appStateChanged_;
  AdScreen screen_;
  std::unique_ptr<AdPresenter> presenter_;
  std::unique_ptr<WorkerThread> thread_;
};

}  // namespace busway
