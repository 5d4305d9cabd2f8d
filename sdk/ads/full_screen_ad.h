#pragma once
// What every loaded full-screen advert shares: its events and its one show.
// Events arrive on the network's thread; an advert shows once, and a
// destroyed advert sends nothing more.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/ad_error.h"
#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_value.h"
#include "sdk/ads/load_result.h"

namespace busway {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdEvent<> onOpened;  // full-screen content opened
  AdEvent<> onClosed;  // dismissed
  AdEvent<const AdError&> onFailedToShow;
  AdEvent<> onImpression;
  AdEvent<> onClicked;
  AdEvent<const AdValue&> onPaid;

  AdKind kind() const { return loaded_.kind; }
  const std::string& adUnitId() const { return loaded_.unitId; }
  double loadedAt() const { return loaded_.loadedAt; }
  const AdValue& value() const { return loaded_.behaviour.value; }
  bool CanShow() const { return !ShowBlocker().has_value(); }
  // Why a show would fail now, or none.
  virtual std::optional<AdError> ShowBlocker() const;
  bool shown() const { return shown_; }
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

 protected:
  explicit FullScreenAd(LoadResult loaded) : loaded_(std::move(loaded)) {}
  // Hands the advert to the screen. Shows belong to the main thread; a call
  // from another thread is carried over to the next frame.
  void Present(std::function<void(const Reward&)> onUserEarnedReward);
  const Reward& rewardItem() const { return loaded_.behaviour.reward; }

  // Starts a load; the completion runs on the network's thread with the
  // advert, or with the error.
  template <class T>
  static void LoadAs(AdKind kind, std::string unitId, AdRequest request,
                     std::function<void(std::shared_ptr<T>, std::optional<AdError>)> completion);

 private:
  friend class AdScreen;
  friend class AdNetwork;
  static void RequestLoad(AdKind kind, std::string unitId, AdRequest request,
                          std::function<void(const LoadResult&)> deliver);
  bool MarkShown() { return !shown_.exchange(true); }

  LoadResult loaded_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> destroyed_{false};
};

template <class T>
void FullScreenAd::LoadAs(AdKind kind, std::string unitId, AdRequest request,
                          std::function<void(std::shared_ptr<T>, std::optional<AdError>)> completion) {
  RequestLoad(kind, std::move(unitId), std::move(request), [completion](const LoadResult& result) {
    if (!completion) return;
    if (result.error) return completion(nullptr, result.error);
    completion(std::shared_ptr<T>(new T(result)), std::nullopt);
  });
}

}  // namespace busway
