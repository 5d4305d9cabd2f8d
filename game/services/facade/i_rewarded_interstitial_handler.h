#pragma once
// Whoever asks AdMobManager for a rewarded interstitial hears how it ended,
// on the main thread, in the frame after the advert closed.

namespace busway {

class IRewardedInterstitialHandler {
 public:
  virtual ~IRewardedInterstitialHandler() = default;
  virtual void onRewardGranted() = 0;
  virtual void onRewardAdDismissedBeforeGrant() = 0;
};

}  // namespace busway
