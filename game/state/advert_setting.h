#pragma once
// AdvertSetting: the settings' "Adverts" switch, stored as "DesktopAdverts"
// (1, the default, or 0). Off, the ad network answers no fill to every load
// and an advert loaded before cannot be shown, so every offer that needs an
// advert stays hidden as it does for no fill, and the game's own full-screen
// cross-promotion, which needs no load, stays away too. It applies at once,
// and at every start.

namespace busway {

class AdvertSetting {
 public:
  static bool On();
  static void Apply();
  static void Toggle();
};

}  // namespace busway
