/*
 * Runs a banner from creation through loading to its events. Create registers the view with the
 * network, LoadAd sends the request from the main thread, and Deliver takes the answer on the
 * network's thread. The impression and its revenue follow at once, or after Show if the banner was
 * hidden. State flags are atomic, while mutex_ guards the placement and behaviour.
 */
#include "sdk/ads/banner_view.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "sdk/ads/ad_network.h"

namespace busway {
namespace {
// On the main thread the call has finished on return; from elsewhere it is only queued.
void OnMainThread(std::function<void()> call) {
  if (MainThread::IsMainThread()) call();
  else MainThread::Post(std::move(call));
}
}  // namespace

BannerView::BannerView(std::string unitId, AdSize size, BannerPlacement placement)
    : unitId_(std::move(unitId)), size_(size), placement_(placement) {}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
  return Track(std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, {position, 0, 0})));
}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, int x, int y) {
  return Track(std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, {std::nullopt, x, y})));
}

std::shared_ptr<BannerView> BannerView::Track(std::shared_ptr<BannerView> view) {
  // Held weakly, so a queued registration does not keep a dropped banner alive.
  OnMainThread([weak = std::weak_ptr<BannerView>(view)] { AdNetwork::Get().TrackBanner(weak); });
  return view;
}

void BannerView::LoadAd(AdRequest request) {
  // The strong reference keeps the banner alive until the request is made; the reply holds a weak
  // one, so a banner released meanwhile gets no result.
  OnMainThread([self = shared_from_this(), request = std::move(request)] {
    if (self->destroyed_) return Log::Warning("ad network: load asked of a destroyed banner " + self->unitId_);
    std::weak_ptr<BannerView> weak = self;
    AdNetwork::Get().Load(AdKind::Banner, self->unitId_, request, [weak](const LoadResult& result) {
      if (auto view = weak.lock()) view->Deliver(result);
    });
  });
}

void BannerView::Deliver(const LoadResult& result) {
  if (destroyed_) return;
  if (result.error) return onLoadFailed.Fire(*result.error);
  {
    std::lock_guard lock(mutex_);
    behaviour_ = result.behaviour;
  }
  // Reset with each successful load, so a reload counts its own impression and revenue.
  impressed_ = false;
  loaded_ = true;
  onLoaded.Fire();
  if (!hidden_) RecordImpression();
}

void BannerView::RecordImpression() {
  // The exchange lets one caller through per load, even if Deliver and a call scheduled by Show
  // both get here.
  if (destroyed_ || impressed_.exchange(true)) return;
  onImpression.Fire();
  AdValue value;
  {
    // Copied under the lock but fired outside it, so an onPaid handler can call placement() or
    // SetPosition() without deadlocking.
    std::lock_guard lock(mutex_);
    value = behaviour_.value;
  }
  onPaid.Fire(value);
}

void BannerView::Click() {
  if (destroyed_) return;
  onClicked.Fire();
  onOpened.Fire();
  onClosed.Fire();
}

void BannerView::Show() {
  hidden_ = false;
  // A banner that loaded while hidden counts its impression when it first shows.
  if (loaded_ && !impressed_) {
    OnMainThread([self = shared_from_this()] {
      AdNetwork::Get().Schedule(0.0, [self] { self->RecordImpression(); });
    });
  }
}

void BannerView::Hide() { hidden_ = true; }
void BannerView::Destroy() { destroyed_ = true; }

void BannerView::SetPosition(AdPosition position) {
  std::lock_guard lock(mutex_);
  placement_ = {position, 0, 0};
}

void BannerView::SetPosition(int x, int y) {
  std::lock_guard lock(mutex_);
  placement_ = {std::nullopt, x, y};
}

BannerPlacement BannerView::placement() const {
  std::lock_guard lock(mutex_);
  return placement_;
}

}  // namespace busway
