#pragma once
// The one place a full-screen advert is shown. A presenter (headless, the
// script, the window's overlay) ends the advert through it; its events then go
// out on the network's thread at the next frame. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/ad_kind.h"
#include "sdk/ads/ad_value.h"

namespace busway {

class FullScreenAd;

struct OnScreenAd {
  AdKind kind;
  std::string unitId;
  double shownAt;  // engine real time
  bool rewarded;   // watching it to its end pays a reward
};

class AdScreen {
 public:
  // Hands a callback to the network's thread for the next frame.
  using Post = std::function<void(std::function<void()>)>;
  explicit AdScreen(Post post) : post_(std::move(post)) {}

  std::optional<OnScreenAd> current() const;
  bool busy() const { return ad_ != nullptr; }

  // Opened, impression and paid follow.
  void Present(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onUserEarnedReward, double now);
  // Watched to its end: the reward of a rewarded kind, then closed. False
  // (logged) when nothing is on screen.
  bool WatchToEnd();
  // Closed at once: no reward.
  bool Close();
  bool Click();

 private:
  void Emit(std::function<void(FullScreenAd&)> fire);
  void Finish(bool rewarded);
  bool Require(const char* action) const;

  Post post_;
  std::shared_ptr<FullScreenAd> ad_;
  std::function<void(const Reward&)> onReward_;
  double shownAt_ = 0.0;
};

}  // namespace busway
