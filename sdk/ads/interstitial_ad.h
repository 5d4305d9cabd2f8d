/*
 * Gives FullScreenAd's shared load and show paths an interstitial form, typed on loading and
 * without a reward handler on showing.
 */
#pragma once
// A full-screen advert between two moments of play.

#include "sdk/ads/full_screen_ad.h"

namespace busway {

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(std::string unitId, AdRequest request, LoadCompletion completion) {
    LoadAs<InterstitialAd>(AdKind::Interstitial, std::move(unitId), std::move(request), std::move(completion));
  }
  void Show() { Present(nullptr); }

 private:
  // LoadAs creates the advert with new inside FullScreenAd, so it needs access to the private
  // constructor.
  friend class FullScreenAd;
  explicit InterstitialAd(LoadResult loaded) : FullScreenAd(std::move(loaded)) {}
};

}  // namespace busway
