/*
 * Adds an orientation and an age limit to the shared full-screen loading and show checks.
 */
#include "sdk/ads/app_open_ad.h"

#include "engine/core/time.h"

namespace busway {

void AppOpenAd::Load(std::string unitId, AdOrientation orientation, AdRequest request, LoadCompletion completion) {
  LoadAs<AppOpenAd>(AdKind::AppOpen, std::move(unitId), std::move(request),
                    [orientation, completion](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                      // Set before the completion runs, so the caller already sees the
                      // orientation; a failed load has no advert to set it on.
                      if (ad) ad->orientation_ = orientation;
                      if (completion) completion(std::move(ad), std::move(error));
                    });
}

bool AppOpenAd::expired() const { return Time::realtimeSinceStartup() >= expiresAt(); }

std::optional<AdError> AppOpenAd::ShowBlocker() const {
  // The general blocker wins, so expiry is reported only for an otherwise showable advert.
  if (auto blocker = FullScreenAd::ShowBlocker()) return blocker;
  if (expired()) return AdError::Show(ShowErrorCode::NotReady, "The app-open ad has expired; load a new one.");
  return std::nullopt;
}

}  // namespace busway
