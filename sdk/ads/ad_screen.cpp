/*
 * Holds one full-screen advert at a time and turns its opening, click and end into events. Present
 * fills the slot; WatchToEnd and Close check it through Require and end in Finish, which posts the
 * closing events and empties it. Events and rewards go through post_ and are dropped if the advert
 * is destroyed before delivery.
 */
#include "sdk/ads/ad_screen.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/ads/full_screen_ad.h"

namespace busway {

std::optional<OnScreenAd> AdScreen::current() const {
  if (!ad_) return std::nullopt;
  return OnScreenAd{ad_->kind(), ad_->adUnitId(), shownAt_, IsRewardedKind(ad_->kind())};
}

void AdScreen::Present(std::shared_ptr<FullScreenAd> ad, std::function<void(const Reward&)> onUserEarnedReward,
                       double now) {
  ad_ = std::move(ad);
  onReward_ = std::move(onUserEarnedReward);
  shownAt_ = now;
  // Fixed for this show, so an order set while the advert is up applies to the next one.
  order_ = std::exchange(nextOrder_, ShowEventOrder{});
  Emit([](FullScreenAd& a) { a.onOpened.Fire(); });
  Emit([](FullScreenAd& a) { a.onImpression.Fire(); });
  if (order_.paid && !order_.paidAfterClose) Emit([](FullScreenAd& a) { a.onPaid.Fire(a.value()); });
}

bool AdScreen::WatchToEnd() {
  if (!Require("watch")) return false;
  Finish(IsRewardedKind(ad_->kind()));
  return true;
}

bool AdScreen::Close() {
  if (!Require("close")) return false;
  Finish(false);
  return true;
}

bool AdScreen::Click() {
  if (!Require("click")) return false;
  Emit([](FullScreenAd& a) { a.onClicked.Fire(); });
  return true;
}

void AdScreen::Finish(bool rewarded) {
  Log::Info("ad network: " + std::string(AdKindName(ad_->kind())) + " " + ad_->adUnitId() +
            (rewarded ? " watched to its end" : " closed"));
  auto reward = [this, rewarded](double delay) {
    if (!rewarded || !onReward_) return;
    // Captures copies because Finish clears both members before the posted call runs.
    post_(delay, [ad = ad_, onReward = onReward_] {
      if (!ad->destroyed()) onReward(ad->rewardItem());
    });
  };
  if (!order_.rewardAfterClose) reward(0.0);
  Emit([](FullScreenAd& a) { a.onClosed.Fire(); });
  if (order_.rewardAfterClose) reward(order_.lateBy);
  if (order_.paid && order_.paidAfterClose) Emit([](FullScreenAd& a) { a.onPaid.Fire(a.value()); }, order_.lateBy);
  // Cleared last: Emit copies ad_ into each callback, so an earlier reset would hand them a null
  // advert.
  ad_.reset();
  onReward_ = nullptr;
}

void AdScreen::Emit(std::function<void(FullScreenAd&)> fire, double delay) {
  post_(delay, [ad = ad_, fire] {
    if (!ad->destroyed()) fire(*ad);
  });
}

bool AdScreen::Require(const char* action) const {
  if (ad_) return true;
  Log::Warning(std::string("ad network: no advert is on screen to ") + action);
  return false;
}

}  // namespace busway
