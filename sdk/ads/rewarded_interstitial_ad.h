#pragma once
// An interstitial that also pays a reward when watched to its end; the game
// offers it without asking first.

#include "sdk/ads/full_screen_ad.h"

namespace busway {

class RewardedInterstitialAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
  static void Load(std::string unitId, AdRequest request, LoadCompletion completion) {
    LoadAs<RewardedInterstitialAd>(AdKind::RewardedInterstitial, std::move(unitId), std::move(request),
                                   std::move(completion));
  }
  // `onUserEarnedReward` runs on the network's thread, before the close, and
  // only when the advert was watched to its end.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) { Present(std::move(onUserEarnedReward)); }
  const Reward& GetRewardItem() const { return rewardItem(); }

 private:
  friend class FullScreenAd;
  explicit RewardedInterstitialAd(LoadResult loaded) : FullScreenAd(std::move(loaded)) {}
};

}  // namespace busway
