#pragma once
// The window's way of showing a full-screen advert: a plain house card over
// the game ("Advert", a title from the advert's kind, never its unit id), a
// countdown, and a button in the top right corner. During the countdown the button skips the advert (no reward
// event; a paid event the network sends still counts for the game);
// once it is over the button closes it as watched to its end, which is what
// pays a rewarded advert. Escape does what the button does.
//
// While an advert is up the overlay takes every pointer press and key, so
// nothing reaches the game underneath. It acts through the network's screen
// at the start of the next frame, as presenters do.

#include <optional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"
#include "sdk/ads/ad_presenter.h"

namespace busway {

class AdOverlay : public AdPresenter {
 public:
  static constexpr double kCountdownSeconds = 5.0;

  // `screen` is the network's screen this overlay presents on.
  explicit AdOverlay(const AdScreen& screen) : screen_(screen) {}

  void Update(AdScreen& screen) override;

  struct View {
    OnScreenAd ad;
    int secondsLeft;  // whole seconds, rounded up; 0 once the advert may be closed as watched
    Rect button;      // screen pixels, origin bottom-left
    std::string label;  // "Advert"
    std::string title;
    std::string buttonLabel;
  };
  // What to draw on a screen of `screenSize` pixels; nullopt when no advert is up.
  std::optional<View> view(Vector2 screenSize) const;

  // True when the overlay took the event: an advert is up (key releases are
  // never taken).
  bool HandlePointer(Vector2 at, bool down, Vector2 screenSize);
  bool HandleKey(KeyCode key, bool down);
  bool showing() const { return screen_.busy(); }

  static Rect ButtonRect(Vector2 screenSize);
  // The house card's title for an advert of `kind` (banners included).
  static std::string HouseTitle(AdKind kind);

 private:
  bool CountdownOver(const OnScreenAd& ad) const;

  const AdScreen& screen_;
  bool pressedOnButton_ = false;
  bool closeRequested_ = false;
};

}  // namespace busway
