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

// Real networks send a show's reward, revenue and close events in no fixed
// order, and not every show reports revenue. Tests pick the order of the next
// show; it is used once, then the usual order is back.
struct ShowEventOrder {
  bool paid = true;               // a revenue (paid) event is sent
  bool paidAfterClose = false;    // ... after the close instead of at the opening
  bool rewardAfterClose = false;  // the reward of a watched advert comes after its close
  double lateBy = 0.5;            // events after the close come this many seconds later
};

class AdScreen {
 public:
  // Hands a callback to the network's thread for the first frame at least
  // `delay` seconds of real time away (0: the next frame).
  using Post = std::function<void(double delay, std::function<void()>)>;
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
  void set_nextEventOrder(ShowEventOrder order) { nextOrder_ = order; }

 private:
  void Emit(std::function<void(FullScreenAd&)> fire, double delay = 0.0);
  void Finish(bool rewarded);
  bool Require(const char* action) const;

  Post post_;
  std::shared_ptr<FullScreenAd> ad_;
  std::function<void(const Reward&)> onReward_;
  double shownAt_ = 0.0;
  ShowEventOrder nextOrder_;
  ShowEventOrder order_;
};

}  // namespace busway
