#pragma once
// Who watches a full-screen advert. The network asks its presenter once a
// frame while an advert is up; the presenter ends it through the screen.
// Headless runs watch every advert to its end after five seconds; scripts
// decide themselves (ScriptedPresenter); the window plugs in its own overlay
// (a countdown and a close button: a rewarded advert pays only when watched
// to its end, so a close before the countdown is AdScreen::Close).

#include "sdk/ads/ad_screen.h"

namespace busway {

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Main thread, at the start of the frame, while `screen` shows an advert.
  virtual void Update(AdScreen& screen) = 0;
};

class HeadlessPresenter : public AdPresenter {
 public:
  static constexpr double kWatchSeconds = 5.0;
  explicit HeadlessPresenter(double watchSeconds = kWatchSeconds) : watchSeconds_(watchSeconds) {}
  void Update(AdScreen& screen) override;

 private:
  double watchSeconds_;
};

// Leaves the advert up until the script says `ad-watch` or `ad-close`.
class ScriptedPresenter : public AdPresenter {
 public:
  void Update(AdScreen&) override {}
};

}  // namespace busway
