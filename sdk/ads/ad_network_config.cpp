/*
 * Builds the network's settings by laying JSON fields over built-in defaults, so a file may give
 * only what it changes. LoadFile passes the text it reads to Parse, which starts from Defaults()
 * and lets Apply walk the sections through a Reader. A field that a Reader checks and finds wrong
 * is logged and leaves the earlier value, while a JSON exception or an unusable text gives plain
 * Defaults(). Afterwards BehaviourOf answers per unit id: test prefix first, then the unit's own
 * entry, then the default.
 */
#include "sdk/ads/ad_network_config.h"

#include <cmath>
#include "engine/core/json_input.h"
#include "engine/core/log.h"

namespace busway {
namespace {
using nlohmann::json;

// Keys looked up inside the "testUnits" object, beside behaviour fields such as "latency"; a key
// that is in neither set is ignored without a log line.
const std::map<std::string, AdKind> kTestUnitKeys = {
    {"banner", AdKind::Banner},
    {"interstitial", AdKind::Interstitial},
    {"rewarded", AdKind::Rewarded},
    {"rewardedInterstitial", AdKind::RewardedInterstitial},
    {"appOpen", AdKind::AppOpen},
};

// Keeps only the origin for log lines; values go into the config passed in or come back as the
// result.
class Reader {
 public:
  explicit Reader(std::string_view origin) : origin_(origin) {}

  void Warn(const std::string& where, const std::string& what) const {
    Log::Warning("ad network: " + origin_ + ": " + where + ": " + what);
  }

  // Reads the fields an entry gives over `base`; a bad field is logged and
  // keeps base's value.
  UnitBehaviour Behaviour(const json& entry, const std::string& where, UnitBehaviour base) const {
    if (!entry.is_object()) {
      Warn(where, "expected an object; entry skipped");
      return base;
    }
    if (entry.contains("outcome")) {
      // The type is checked first because get<std::string>() throws on a non-string, which would
      // cost the whole config instead of this one field.
      auto outcome = entry["outcome"].is_string() ? ParseLoadOutcome(entry["outcome"].get<std::string>())
                                                  : std::nullopt;
      if (outcome) base.outcome = *outcome;
      else Warn(where, "outcome must be fill, nofill, error, invalid or internal");
    }
    if (entry.contains("latency")) base.latency = Seconds(entry["latency"], where, base.latency);
    if (entry.contains("valueMicros")) {
      // The JSON library counts 1000 as an integer but 1000.0 as a float, so the latter is refused
      // and the base value stays.
      if (entry["valueMicros"].is_number_integer()) base.value.valueMicros = entry["valueMicros"].get<int64_t>();
      else Warn(where, "valueMicros must be an integer");
    }
    if (entry.contains("currency")) {
      if (entry["currency"].is_string()) base.value.currencyCode = entry["currency"].get<std::string>();
      else Warn(where, "currency must be a text");
    }
    if (entry.contains("reward")) base.reward = RewardOf(entry["reward"], where, base.reward);
    return base;
  }

  // Returns `fallback` after logging, so callers can assign the result without a check. Zero is
  // accepted; -1 and "2" are not.
  double Seconds(const json& value, const std::string& where, double fallback) const {
    if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0.0) {
      return value.get<double>();
    }
    Warn(where, "latency must be a number of seconds, not negative");
    return fallback;
  }

  Reward RewardOf(const json& value, const std::string& where, Reward base) const {
    // value() throws on a non-object, hence the order of the tests. A missing member becomes JSON
    // null and fails its type test, so a reward is replaced whole or not at all: giving only
    // "amount" keeps the base reward.
    if (value.is_object() && value.value("type", json()).is_string() && value.value("amount", json()).is_number()) {
      return {value["type"].get<std::string>(), value["amount"].get<double>()};
    }
    Warn(where, "reward must be {\"type\": text, \"amount\": number}");
    return base;
  }

  void Initialization(const json& init, AdNetworkConfig& config) const {
    if (!init.is_object()) return Warn("initialization", "expected an object");
    // Must come before the adapters, since each one copies config.initLatency as its own latency.
    if (init.contains("latency")) config.initLatency = Seconds(init["latency"], "initialization", config.initLatency);
    if (!init.contains("adapters")) return;
    if (!init["adapters"].is_object()) return Warn("initialization.adapters", "expected an object");
    // A given list replaces the built-in adapter rather than adding to it, so an empty object
    // leaves no adapters; leaving "adapters" out keeps the built-in one.
    config.initStatus.adapters.clear();
    for (auto& [name, a] : init["adapters"].items()) {
      if (!a.is_object()) {
        Warn("initialization.adapters." + name, "expected an object; adapter skipped");
        continue;
      }
      AdapterStatus status;
      // A missing state counts as ready, and text other than "ready" as not ready. A state or
      // description that is not text throws, and Parse then drops the whole config.
      status.state = a.value("state", "ready") == "ready" ? AdapterStatus::State::Ready : AdapterStatus::State::NotReady;
      status.description = a.value("description", "");
      status.latency = config.initLatency;
      config.initStatus.adapters[name] = status;
    }
  }

  void TestUnits(const json& tests, AdNetworkConfig& config) const {
    if (!tests.is_object()) return Warn("testUnits", "expected an object");
    config.testBehaviour = Behaviour(tests, "testUnits", config.testBehaviour);
    // Set after the fields are read, so an outcome given under "testUnits" has no effect.
    config.testBehaviour.outcome = LoadOutcome::Fill;  // test ids always fill
    for (auto& [key, kind] : kTestUnitKeys) {
      // Kinds that are missing or not text keep the id they had from Defaults().
      if (tests.contains(key) && tests[key].is_string()) config.testUnitIds[kind] = tests[key].get<std::string>();
    }
  }

 private:
  std::string origin_;
};

void Apply(const json& root, const Reader& reader, AdNetworkConfig& config) {
  if (root.contains("initialization")) reader.Initialization(root["initialization"], config);
  if (root.contains("testPublisherPrefix")) {
    if (root["testPublisherPrefix"].is_string()) config.testPublisherPrefix = root["testPublisherPrefix"];
    else reader.Warn("testPublisherPrefix", "must be a text");
  }
  // Has to run before the units, which take the finished default as their base; the order of keys
  // in the file does not matter.
  if (root.contains("default")) config.defaultBehaviour = reader.Behaviour(root["default"], "default", config.defaultBehaviour);
  if (root.contains("testUnits")) reader.TestUnits(root["testUnits"], config);
  if (!root.contains("units")) return;
  if (!root["units"].is_object()) return reader.Warn("units", "expected an object of unit ids");
  for (auto& [unitId, entry] : root["units"].items()) {
    if (!entry.is_object()) {
      reader.Warn("units." + unitId, "expected an object; unit skipped");
      continue;
    }
    // With a default latency of 2 and an entry of only {"outcome": "nofill"}, the unit gives no
    // fill after 2 seconds. The merge happens once, here, so later changes to defaultBehaviour do
    // not reach existing units.
    config.units[unitId] = reader.Behaviour(entry, "units." + unitId, config.defaultBehaviour);
  }
}
}  // namespace

AdNetworkConfig AdNetworkConfig::Defaults() {
  // Fields not set below keep the initial values from the class definition.
  AdNetworkConfig config;
  config.testBehaviour.latency = 0.5;
  config.initStatus.adapters["busway.TestNetwork"] = {AdapterStatus::State::Ready, "In-process test network", 0.1};
  config.testUnitIds = {
      {AdKind::Banner, "ca-app-pub-3940256099942544/6300978111"},
      {AdKind::Interstitial, "ca-app-pub-3940256099942544/1033173712"},
      {AdKind::Rewarded, "ca-app-pub-3940256099942544/5224354917"},
      {AdKind::RewardedInterstitial, "ca-app-pub-3940256099942544/5354046379"},
      {AdKind::AppOpen, "ca-app-pub-3940256099942544/3419835294"},
  };
  return config;
}

AdNetworkConfig AdNetworkConfig::Parse(std::string_view text, std::string_view origin) {
  json root;
  std::string why;
  if (!ParseJson(text, root, &why, JsonLimits{kMaxFileBytes, 8}) || !root.is_object()) {
    Log::Error("ad network: " + std::string(origin) + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")") +
               "; using the built-in behaviour");
    return Defaults();
  }
  AdNetworkConfig config = Defaults();
  try {
    Apply(root, Reader(origin), config);
  } catch (const json::exception& e) {
    // A member of an unexpected type that a reader did not check first.
    Log::Error("ad network: " + std::string(origin) + ": " + e.what() + "; using the built-in behaviour");
    // Apply may have written some sections before it threw, so the half-filled config is dropped
    // for a fresh one.
    return Defaults();
  }
  return config;
}

AdNetworkConfig AdNetworkConfig::LoadFile(const std::string& path) {
  std::string text, why;
  if (ReadInputFile(path, kMaxFileBytes, text, &why) != FileRead::Ok) {
    Log::Error("ad network: cannot read " + path + " (" + why + "); using the built-in behaviour");
    return Defaults();
  }
  return Parse(text, path);
}

bool AdNetworkConfig::IsTestUnit(std::string_view unitId) const {
  // Every string starts with an empty prefix, so without the first test an empty setting would
  // turn all units into test units.
  return !testPublisherPrefix.empty() && unitId.starts_with(testPublisherPrefix);
}

UnitBehaviour AdNetworkConfig::BehaviourOf(std::string_view unitId) const {
  // Comes before the map lookup, so a "units" entry whose id has the test prefix is never used.
  if (IsTestUnit(unitId)) return testBehaviour;
  auto it = units.find(unitId);
  return it == units.end() ? defaultBehaviour : it->second;
}

std::string AdNetworkConfig::TestUnitId(AdKind kind) const {
  auto it = testUnitIds.find(kind);
  return it == testUnitIds.end() ? std::string() : it->second;
}

}  // namespace busway
