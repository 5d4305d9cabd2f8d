#include "sdk/ads/ad_presenter.h"

#include "engine/core/time.h"

namespace busway {

void HeadlessPresenter::Update(AdScreen& screen) {
  auto ad = screen.current();
  // The small margin absorbs the rounding of 1/60 s frame steps.
  if (ad && Time::realtimeSinceStartup() - ad->shownAt >= watchSeconds_ - 1e-9) screen.WatchToEnd();
}

}  // namespace busway
