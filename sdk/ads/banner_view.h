#pragma once
// A banner on screen over the game. Created at a size and a place, it loads
// on request and is visible as soon as it has loaded unless hidden. Its events
// arrive on the network's thread; a destroyed banner sends nothing more.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/ads/ad_error.h"
#include "sdk/ads/ad_event.h"
#include "sdk/ads/ad_position.h"
#include "sdk/ads/ad_request.h"
#include "sdk/ads/ad_size.h"
#include "sdk/ads/ad_value.h"
#include "sdk/ads/load_result.h"

namespace busway {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, int x, int y);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvent<> onLoaded;
  AdEvent<const AdError&> onLoadFailed;
  AdEvent<> onOpened;  // a click took the viewer to the advert
  AdEvent<> onClosed;  // and back
  AdEvent<> onClicked;
  AdEvent<> onImpression;
  AdEvent<const AdValue&> onPaid;

  // Main thread; a call from another thread is carried over to the next frame.
  void LoadAd(AdRequest request);
  void Show();
  void Hide();
  void Destroy();
  void SetPosition(AdPosition position);
  void SetPosition(int x, int y);

  const std::string& adUnitId() const { return unitId_; }
  AdSize size() const { return size_; }
  BannerPlacement placement() const;
  bool loaded() const { return loaded_; }
  bool hidden() const { return hidden_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class AdNetwork;
  BannerView(std::string unitId, AdSize size, BannerPlacement placement);
  static std::shared_ptr<BannerView> Track(std::shared_ptr<BannerView> view);
  // Network thread.
  void Deliver(const LoadResult& result);
  void RecordImpression();
  void Click();

  std::string unitId_;
  AdSize size_;
  mutable std::mutex mutex_;
  BannerPlacement placement_;
  UnitBehaviour behaviour_;
  std::atomic<bool> loaded_{false}, hidden_{false}, destroyed_{false}, impressed_{false};
};

}  // namespace busway
