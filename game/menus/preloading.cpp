#include "game/menus/preloading.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/menus/consent_script.h"
#include "game/services/cs_utility.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_size.h"

namespace busway {

namespace {
constexpr int kTopLeft = 2;
constexpr size_t kMaxConfigBytes = 1u << 20;
constexpr int kMaxConfigDepth = 8;

// One text member of the configuration file; empty, with a warning, when it
// cannot be had.
std::string ConfigText(const std::string& path, const char* member) {
  auto refuse = [&](const std::string& why) {
    Log::Warning("first-run config " + path + ": " + why + "; no " + member);
    return std::string();
  };
  std::string text, why;
  if (ReadInputFile(path, kMaxConfigBytes, text, &why) != FileRead::Ok) return refuse("cannot be read (" + why + ")");
  nlohmann::json root;
  if (!ParseJson(text, root, &why, JsonLimits{kMaxConfigBytes, kMaxConfigDepth})) return refuse("not JSON: " + why);
  if (!root.is_object()) return refuse("not a JSON object");
  auto it = root.find(member);
  if (it == root.end()) return refuse("the member is missing");
  if (!it->is_string()) return refuse("the member is not a text");
  return it->get<std::string>();
}
}  // namespace

void preloading::Awake() {
  PrivacyPolicyLink = ConfigText(Application::setting("config", "data/config.json"), "PrivacyPolicyLink");
}

void preloading::OnEnable() {
  if (PlayerPrefs::GetInt(PrefKeys::Privacy, 0) != 0) {
    // Without a services object the game still goes on; it just has no adverts.
    // The stored answer goes in at the start: the network's own settings for
    // personalised adverts are fixed when it starts, so a "no" handed over
    // afterwards would leave one of them on. Only a stored "yes" personalises.
    if (CSUtility* services = CSUtility::Instance()) {
      bool personalised = PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, 0) == ConsentScript::kConsents;
      services->initCSUtility(personalised, AdSize::Banner(), kTopLeft, false);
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

// The first run of OnEnable has already stored the flag, so this one takes the loading branch.
void preloading::yenoPressed() { OnEnable(); }

void preloading::PrivacyPolicy() {
  if (PrivacyPolicyLink.empty()) {
    Log::Warning("first run: no privacy-policy address is configured; nothing to open");
    return;
  }
  Application::OpenURL(PrivacyPolicyLink);
}

}  // namespace busway
