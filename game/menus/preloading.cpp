#include "game/menus/preloading.h"

#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "game/services/cs_utility.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_size.h"

namespace busway {

namespace {
constexpr int kTopLeft = 2;
}  // namespace

void preloading::OnEnable() {
  if (PlayerPrefs::GetInt(PrefKeys::Privacy, 0) != 0) {
    // Without a services object the game still goes on; it just has no adverts.
    if (CSUtility* services = CSUtility::Instance()) {
      services->initCSUtility(true, AdSize::Banner(), kTopLeft, false);
    }
    if (loadingPanel) loadingPanel->SetActive(true);
    if (privacy) privacy->SetActive(false);
  } else {
    if (loadingPanel) loadingPanel->SetActive(false);
    if (privacy) privacy->SetActive(true);
    PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
  }
}

void preloading::RemapRefs(const RefRemap& remap) {
  remap(loadingPanel);
  remap(privacy);
}

void preloading::yenoPressed() { OnEnable(); }

void preloading::PrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }

}  // namespace busway
