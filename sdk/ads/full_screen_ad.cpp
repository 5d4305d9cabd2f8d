/*
 * Decides whether a full-screen advert may show, and passes shows and loads to the network on the
 * main thread, at once or by posting them.
 */
#include "sdk/ads/full_screen_ad.h"

#include "engine/core/main_thread.h"
#include "sdk/ads/ad_network.h"

namespace busway {

// The first reason that holds is reported: an advert both destroyed and shown gives the destroyed
// error.
std::optional<AdError> FullScreenAd::ShowBlocker() const {
  if (destroyed_) return AdError::Show(ShowErrorCode::InternalError, "The ad was destroyed.");
  if (shown_) return AdError::Show(ShowErrorCode::AdReused, "The ad has already been shown.");
  // Switched off after this advert loaded: it waits, unshown, until they are back on.
  if (AdNetwork::Get().noFillEverywhere()) return AdError::Show(ShowErrorCode::NotReady, "Adverts are switched off.");
  return std::nullopt;
}

void FullScreenAd::Present(std::function<void(const Reward&)> onUserEarnedReward) {
  // Keeps the advert alive until a posted show has run; the advert must already be owned by a
  // shared_ptr.
  auto self = shared_from_this();
  auto show = [self, onUserEarnedReward] { AdNetwork::Get().ShowFullScreen(self, onUserEarnedReward); };
  if (MainThread::IsMainThread()) show();
  else MainThread::Post(show);
}

void FullScreenAd::RequestLoad(AdKind kind, std::string unitId, AdRequest request,
                               std::function<void(const LoadResult&)> deliver) {
  // Captured by value, because a posted load runs after this call has returned.
  auto load = [kind, unitId = std::move(unitId), request = std::move(request), deliver] {
    AdNetwork::Get().Load(kind, unitId, request, deliver);
  };
  if (MainThread::IsMainThread()) load();
  else MainThread::Post(load);
}

}  // namespace busway
