#pragma once
// The advert shown while the app starts or comes back to the foreground. It
// goes stale: four hours after it loaded it can no longer be shown.

#include "sdk/ads/ad_size.h"
#include "sdk/ads/full_screen_ad.h"

namespace busway {

class AppOpenAd : public FullScreenAd {
 public:
  static constexpr double kLifetimeSeconds = 4.0 * 3600.0;
  using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void Load(std::string unitId, AdOrientation orientation, AdRequest request, LoadCompletion completion);
  void Show() { Present(nullptr); }

  AdOrientation orientation() const { return orientation_; }
  // Engine real time after which the advert cannot be shown.
  double expiresAt() const { return loadedAt() + kLifetimeSeconds; }
  bool expired() const;
  std::optional<AdError> ShowBlocker() const override;

 private:
  friend class FullScreenAd;
  explicit AppOpenAd(LoadResult loaded) : FullScreenAd(std::move(loaded)) {}
  AdOrientation orientation_ = AdOrientation::Unknown;
};

}  // namespace busway
