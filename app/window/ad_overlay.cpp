#include "app/window/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace busway {

void AdOverlay::Update(AdScreen& screen) {
  auto ad = screen.current();
  bool close = closeRequested_;
  closeRequested_ = false;
  if (!ad) {
    pressedOnButton_ = false;
    return;
  }
  if (!close) return;
  pressedOnButton_ = false;
  if (CountdownOver(*ad)) {
    screen.WatchToEnd();
  } else {
    screen.Close();
  }
}

bool AdOverlay::CountdownOver(const OnScreenAd& ad) const {
  // The same margin as the headless presenter: frame steps do not add up to whole seconds exactly.
  return Time::realtimeSinceStartup() - ad.shownAt >= kCountdownSeconds - 1e-9;
}

std::optional<AdOverlay::View> AdOverlay::view(Vector2 screenSize) const {
  auto ad = screen_.current();
  if (!ad) return std::nullopt;
  double left = kCountdownSeconds - (Time::realtimeSinceStartup() - ad->shownAt);
  View v{*ad, CountdownOver(*ad) ? 0 : std::max(1, static_cast<int>(std::ceil(left - 1e-9))), ButtonRect(screenSize),
         {}, {}, {}};
  v.label = "Advert";
  v.title = HouseTitle(ad->kind);
  if (v.secondsLeft == 0) {
    v.buttonLabel = "Close";
  } else {
    // No "(no reward)" here: the network may still report the show as paid,
    // and the game counts a paid show as earned.
    v.buttonLabel = "Skip";
  }
  return v;
}

std::string AdOverlay::HouseTitle(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Busway: every road, every bus";
    case AdKind::Interstitial: return "More levels are waiting";
    case AdKind::Rewarded: return "Watch to the end for your reward";
    case AdKind::RewardedInterstitial: return "A reward for watching";
    case AdKind::AppOpen: return "Welcome back to Busway";
  }
  return "Busway";
}

Rect AdOverlay::ButtonRect(Vector2 screenSize) {
  float unit = std::min(screenSize.x, screenSize.y);
  float w = unit * 0.36f, h = unit * 0.09f, margin = unit * 0.03f;
  return {screenSize.x - margin - w, screenSize.y - margin - h, w, h};
}

bool AdOverlay::HandlePointer(Vector2 at, bool down, Vector2 screenSize) {
  if (!showing()) return false;
  bool onButton = ButtonRect(screenSize).Contains(at);
  if (down) {
    pressedOnButton_ = onButton;
  } else {
    // A press that slides off the button and is released elsewhere cancels, as buttons do.
    if (pressedOnButton_ && onButton) closeRequested_ = true;
    pressedOnButton_ = false;
  }
  return true;
}

bool AdOverlay::HandleKey(KeyCode key, bool down) {
  // Releases go on to the game, so a key held when the advert came up does not stay held.
  if (!showing() || !down) return false;
  if (key == KeyCode::Escape) closeRequested_ = true;
  return true;
}

}  // namespace busway
