/*
 * Turns the stored or newly given consent answer into the start of the adverts. Awake handles an
 * answer from an earlier run, Yes and No a new one, and all of them pass through InitilizedSDKs.
 * Only a new answer calls onAnswered.
 */
#include "game/menus/consent_script.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_size.h"

namespace busway {

namespace {
constexpr int kTopLeft = 2;
}  // namespace

void ConsentScript::Awake() {
  // A missing key reads as kUnanswered, which leaves the dialog open and the adverts uninitialised
  // until a button is pressed.
  switch (PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, kUnanswered)) {
    case kConsents:
      gameObject()->SetActive(false);
      InitilizedSDKs(true);
      break;
    case kDeclines:
      gameObject()->SetActive(false);
      InitilizedSDKs(false);
      break;
    default:  // unanswered, or a value no version wrote: ask
      break;
  }
}

void ConsentScript::Yes() {
  PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, kConsents);
  InitilizedSDKs(true);
  gameObject()->SetActive(false);
  Answered();
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), kTopLeft);
}

// Declining still initialises the adverts, with consent false, but asks for no banner here.
void ConsentScript::No() {
  PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, kDeclines);
  InitilizedSDKs(false);
  gameObject()->SetActive(false);
  Answered();
}

void ConsentScript::InitilizedSDKs(bool consent) { OzmetAdsManager::InitializeAds(consent, nullptr); }

void ConsentScript::openPrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }

void ConsentScript::openTermPolicy() { Application::OpenURL(TermConditionsLink); }

void ConsentScript::Answered() {
  // The handler is optional; when unset, the dialog simply closes.
  if (onAnswered) {
    auto then = onAnswered;  // the handler may replace itself
    then();
  }
}

}  // namespace busway
