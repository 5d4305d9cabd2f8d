// The editor values of the services object, read from a JSON file whose
// members carry the field names. Every value has a working default, so a bad
// file costs nothing but its own values.

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/cs_utility.h"

namespace busway {
namespace {
constexpr size_t kMaxConfigBytes = 1u << 20;
}

bool CSUtility::LoadConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("services config " + path + ": cannot be read; using the built-in values");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str().size() > kMaxConfigBytes) {
    Log::Warning("services config " + path + ": larger than 1 MiB; using the built-in values");
    return false;
  }
  nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("services config " + path + (root.is_discarded() ? ": not JSON" : ": not a JSON object") +
                 "; using the built-in values");
    return false;
  }
  auto wrongType = [&](const std::string& member, const char* want) {
    Log::Warning("services config " + path + ": member \"" + member + "\" is not " + want +
                 "; keeping its built-in value");
  };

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
  struct IntField {
    const char* name;
    int32_t* field;
    int64_t min, max;
  };
  const IntField ints[] = {
      {"CrossPromoCount", &CrossPromoCount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
      {"adTimerInter", &adTimerInter, 0, std::numeric_limits<int32_t>::max()},
  };

  for (auto& [name, field] : texts) {
    auto it = root.find(name);
    if (it == root.end()) continue;
    if (!it->is_string()) {
      wrongType(name, "a text");
      continue;
    }
    *field = it->get<std::string>();
  }
  for (auto& [name, field] : flags) {
    auto it = root.find(name);
    if (it == root.end()) continue;
    if (!it->is_boolean()) {
      wrongType(name, "true or false");
      continue;
    }
    *field = it->get<bool>();
  }
  for (const IntField& f : ints) {
    auto it = root.find(f.name);
    if (it == root.end()) continue;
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
