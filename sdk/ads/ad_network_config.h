#pragma once
// How the in-process network answers, read from data/ad-network.json: per
// unit id whether a load fills, fails with no fill or errors, and after what
// latency; a default for unknown ids; the published test unit ids, which (and
// every id under the test publisher prefix) always fill.

#include <map>
#include <string>
#include <string_view>

#include "sdk/ads/ad_kind.h"
#include "sdk/ads/ad_value.h"
#include "sdk/ads/initialization_status.h"
#include "sdk/ads/load_outcome.h"

namespace busway {

struct UnitBehaviour {
  LoadOutcome outcome = LoadOutcome::Fill;
  double latency = 1.0;  // seconds on the engine clock
  AdValue value{1000, "USD", AdValue::Precision::Estimated};
  Reward reward;
};

class AdNetworkConfig {
 public:
  static constexpr size_t kMaxFileBytes = 1u << 20;

  // The behaviour when no file is given or the file cannot be used: every
  // load fills after a second, test ids after half a second.
  static AdNetworkConfig Defaults();
  // Unreadable text is logged and gives Defaults(); a bad entry is logged and
  // skipped. `origin` names the text in log lines.
  static AdNetworkConfig Parse(std::string_view json, std::string_view origin);
  static AdNetworkConfig LoadFile(const std::string& path);

  UnitBehaviour BehaviourOf(std::string_view unitId) const;
  bool IsTestUnit(std::string_view unitId) const;
  // The published test unit id of a kind ("" when the file names none).
  std::string TestUnitId(AdKind kind) const;

  double initLatency = 0.1;
  InitializationStatus initStatus;
  std::string testPublisherPrefix = "ca-app-pub-3940256099942544/";
  UnitBehaviour testBehaviour;
  UnitBehaviour defaultBehaviour;
  std::map<AdKind, std::string> testUnitIds;
  std::map<std::string, UnitBehaviour, std::less<>> units;
};

}  // namespace busway
