/*
 * Keeps the adverts switch in the preferences and mirrors it, inverted, into the ad network's
 * no-fill setting.
 */
#include "game/state/advert_setting.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_network.h"

namespace busway {

bool AdvertSetting::On() { return PlayerPrefs::GetInt(PrefKeys::DesktopAdverts, 1) != 0; }

void AdvertSetting::Apply() { AdNetwork::Get().SetNoFillEverywhere(!On()); }

void AdvertSetting::Toggle() {
  PlayerPrefs::SetInt(PrefKeys::DesktopAdverts, On() ? 0 : 1);
  // Apply reads the preference back, so it has to follow the write.
  Apply();
  Log::Info(On() ? "Adverts on" : "Adverts off: every advert unit answers no fill");
}

}  // namespace busway
