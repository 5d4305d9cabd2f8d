#pragma once
// A full-screen advert that pays the viewer a reward for watching it to its end.

#include "sdk/ads/full_screen_ad.h"

namespace busway {

class RewardedAd : public FullScreenAd {
 public:
  using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(std::string unitId, AdRequest request, LoadCompletion completion) {
    LoadAs<RewardedAd>(AdKind::Rewarded, std::move(unitId), std::move(request), std::move(completion));
  }
  // `onUserEarnedReward` runs on the network's thread, before the close, and
  // only when the advert was watched to its end.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) { Present(std::move(onUserEarnedReward)); }
  const Reward& GetRewardItem() const { return rewardItem(); }

 private:
  friend class FullScreenAd;
  explicit RewardedAd(LoadResult loaded) : FullScreenAd(std::move(loaded)) {}
};

}  // namespace busway
