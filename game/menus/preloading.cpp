/*
 * Chooses between the privacy notice and the loading panel by a stored flag, and reads the
 * notice's link from a JSON file. Awake fetches the link and OnEnable takes one of the two
 * branches; accepting the notice runs OnEnable again. A link that cannot be had stays empty, and
 * then pressing it only logs a warning.
 */
#include "game/menus/preloading.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/services/cs_utility.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_size.h"

namespace busway {

namespace {
constexpr int kTopLeft = 2;
constexpr size_t kMaxConfigBytes = 1u << 20;
constexpr int kMaxConfigDepth = 32;

// Deeper than a flat configuration ever is; checked before the parser walks it.
bool TooDeep(const std::string& text) {
  // Counts brackets outside strings, so "{[" reaches 2 and a brace inside quotes counts for
  // nothing. The 33rd level open at once is refused; mismatched pairs are left to the parser.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxConfigDepth) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// One text member of the configuration file; empty, with a warning, when it
// cannot be had.
std::string ConfigText(const std::string& path, const char* member) {
  auto refuse = [&](const std::string& why) {
    Log::Warning("first-run config " + path + ": " + why + "; no " + member);
    return std::string();
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot be read");
  // Asks for one byte over the limit: a file of exactly 1048576 bytes passes, while a longer one
  // fills 1048577 and is refused without reading the rest.
  std::string text(kMaxConfigBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxConfigBytes) return refuse("larger than 1 MiB");
  if (TooDeep(text)) return refuse("nested too deep");
  // With exceptions switched off, bad syntax comes back as a discarded value, which the next line
  // tests.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return refuse("not a JSON object");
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
