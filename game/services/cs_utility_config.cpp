// The editor values of the services object, read from a JSON file whose
// members carry the field names. Every value has a working default, so a bad
// file costs nothing but its own values.

#include <limits>
#include <tuple>

#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
// Fills the fields of the services object from a JSON file in two steps. ReadConfigFile walks
// tables that pair a member name with the address of a field and copies each value whose type
// fits; a missing or unfit member leaves its field as it was. CheckSceneNames then replaces scene
// names the game does not have. The result of LoadConfig tells whether the file was read and
// parsed, not whether every member was accepted.
constexpr size_t kMaxConfigBytes = 1u << 20;
}

bool CSUtility::LoadConfig(const std::string& path) {
  // The scene check runs whatever this returns, because the built-in names have to match the
  // roster too.
  bool read = ReadConfigFile(path);
  CheckSceneNames(path);
  return read;
}

void CSUtility::CheckSceneNames(const std::string& path) {
  // A name that is not in the roster leaves the game in the first scene for
  // good: the splash check never holds, or the menu never loads.
  const std::tuple<const char*, std::string*, int> names[] = {
      {"SplashSceneName", &SplashSceneName, 0},
      {"MainMenuSceneName", &MainMenuSceneName, 1},
  };
  // A name passes when it belongs to any scene of the roster; the build index only supplies the
  // replacement. A misspelt SplashSceneName becomes the name of scene 0, a misspelt
  // MainMenuSceneName that of scene 1.
  for (auto& [member, field, buildIndex] : names) {
    std::string fallback = SceneManager::NameOf(buildIndex);
    if (fallback.empty() || SceneManager::FindBuildIndex(*field)) continue;  // no roster to check against
    Log::Warning("services config " + path + ": member \"" + member + "\" names no scene of the game (\"" + *field +
                 "\"); using \"" + fallback + "\"");
    *field = fallback;
  }
}

bool CSUtility::ReadConfigFile(const std::string& path) {
  std::string text, why;
  // The limit is 1,048,576 bytes, and the parser below gets the same one.
  if (ReadInputFile(path, kMaxConfigBytes, text, &why) != FileRead::Ok) {
    Log::Warning("services config " + path + ": cannot be read (" + why + "); using the built-in values");
    return false;
  }
  nlohmann::json root;
  if (!ParseJson(text, root, &why, JsonLimits{kMaxConfigBytes, 8}) || !root.is_object()) {
    // An empty reason here is taken to mean that the text parsed but its root is something else,
    // such as the list [1, 2].
    Log::Warning("services config " + path + (why.empty() ? ": not a JSON object" : ": not JSON: " + why) +
                 "; using the built-in values");
    return false;
  }
  // Only writes the warning. The loops below must continue after it, or the field would still be
  // assigned.
  auto wrongType = [&](const std::string& member, const char* want) {
    Log::Warning("services config " + path + ": member \"" + member + "\" is not " + want +
                 "; keeping its built-in value");
  };

  // The file has to use these spellings exactly. A new text setting needs a row here, otherwise
  // its member is ignored without a warning.
  const std::pair<const char*, std::string*> texts[] = {
      {"sdkVersion", &sdkVersion},
      {"SplashSceneName", &SplashSceneName},
      {"MainMenuSceneName", &MainMenuSceneName},
      {"StoreAddress", &StoreAddress},
      {"OpenAdIDHigh", &OpenAdIDHigh},
      {"OpenAdIDMed", &OpenAdIDMed},
      {"OpenAdIDLow", &OpenAdIDLow},
      {"SimpleBannerIdHigh", &SimpleBannerIdHigh},
      {"SimpleBannerIdMed", &SimpleBannerIdMed},
      {"SimpleBannerIdLow", &SimpleBannerIdLow},
      {"BigBannerIdHigh", &BigBannerIdHigh},
      {"BigBannerIdMed", &BigBannerIdMed},
      {"BigBannerIdLow", &BigBannerIdLow},
      {"InterestitialIdHigh", &InterestitialIdHigh},
      {"InterestitialIdMed", &InterestitialIdMed},
      {"InterestitialIdLow", &InterestitialIdLow},
      {"RewardedVideoIdHigh", &RewardedVideoIdHigh},
      {"RewardedVideoIdMed", &RewardedVideoIdMed},
      {"RewardedVideoIdLow", &RewardedVideoIdLow},
      {"RewardedInterestitialIdHigh", &RewardedInterestitialIdHigh},
      {"RewardedInterestitialIdMed", &RewardedInterestitialIdMed},
      {"RewardedInterestitialIdLow", &RewardedInterestitialIdLow},
      {"SDK_CP_Data", &SDK_CP_Data},
  };
  const std::pair<const char*, bool*> flags[] = {
      {"GetValuesFromFirebase", &GetValuesFromFirebase},
      {"EnableLogs", &EnableLogs},
      {"UseTrippleIDs", &UseTrippleIDs},
      {"DoubleBannerAds", &DoubleBannerAds},
      {"EnableOpenAds", &EnableOpenAds},
      {"EnableCrossPromo", &EnableCrossPromo},
      {"EnableCrossPromoIcon", &EnableCrossPromoIcon},
      {"EnableBannerOnInit", &EnableBannerOnInit},
      {"EnableRewardedInterestitial", &EnableRewardedInterestitial},
      {"ShowMultipleOpenAds", &ShowMultipleOpenAds},
      {"EnableQualityControl", &EnableQualityControl},
      {"EnableTestMode", &EnableTestMode},
  };
  // The bounds are 64 bits wide so that a value outside the int32_t range can be compared before
  // it is narrowed.
  struct IntField {
    const char* name;
    int32_t* field;
    int64_t min, max;
  };
  // CrossPromoCount may be negative because ShowInterestitial uses its size. adTimerInter is a gap
  // in seconds and starts at 0.
  const IntField ints[] = {
      {"CrossPromoCount", &CrossPromoCount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
      {"adTimerInter", &adTimerInter, 0, std::numeric_limits<int32_t>::max()},
  };

  for (auto& [name, field] : texts) {
    auto it = root.find(name);
    if (it == root.end()) continue;
    // Tested first because get throws on a value of another type, and one bad member must not stop
    // the rest.
    if (!it->is_string()) {
      wrongType(name, "a text");
      continue;
    }
    *field = it->get<std::string>();
  }
  for (auto& [name, field] : flags) {
    auto it = root.find(name);
    if (it == root.end()) continue;
    // Strict: 1 or "true" in quotes is refused.
    if (!it->is_boolean()) {
      wrongType(name, "true or false");
      continue;
    }
    *field = it->get<bool>();
  }
  for (const IntField& f : ints) {
    auto it = root.find(f.name);
    if (it == root.end()) continue;
    // The unsigned test comes before the signed ones because get<int64_t> would turn
    // 18446744073709551615 into -1, which lies within the range of CrossPromoCount. A value with a
    // fraction part, even 5.0, is no integer to the parser and is refused.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(f.max)) ||
        it->get<int64_t>() < f.min || it->get<int64_t>() > f.max) {
      wrongType(f.name, ("a whole number from " + std::to_string(f.min) + " to " + std::to_string(f.max)).c_str());
      continue;
    }
    *f.field = static_cast<int32_t>(it->get<int64_t>());
  }
  return true;
}

}  // namespace busway
