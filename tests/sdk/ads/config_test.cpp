/*
 * Tests how the advert network's JSON settings are read and how a unit's behaviour is chosen from
 * them. Bad input never stops the reader here: it logs a message that names the source and the
 * entry, then falls back to a default. The tests look at both halves, the logged text and the
 * behaviour BehaviourOf then returns. The last test reads the file shipped in the data directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/sdk/ads/ads_fixture.h"

namespace busway {
namespace {
using testing::EngineTest;
using testing::TempDir;

// Built on EngineTest and not AdsTest, so no fixture settings are loaded and the built-in defaults
// can be seen.
class ConfigTest : public EngineTest {};

TEST_F(ConfigTest, MalformedFileIsLoggedAndDefaultsUsed) {
  TempDir dir;
  // The JSON breaks off in the middle of a unit. The temporary stream closes at the end of this
  // statement, so the text is on disk before the network reads it.
  std::ofstream(dir.File("ad-network.json")) << "{ \"units\": { \"x\": ";
  AdNetwork::Get().LoadConfigFile(dir.File("ad-network.json"));
  EXPECT_TRUE(Logged("error: ad network: " + dir.File("ad-network.json") + " is not a JSON object"));
  const AdNetworkConfig& config = AdNetwork::Get().config();
  EXPECT_EQ(config.BehaviourOf("anything").outcome, LoadOutcome::Fill);
  EXPECT_DOUBLE_EQ(config.BehaviourOf("anything").latency, 1.0);
  EXPECT_EQ(config.TestUnitId(AdKind::Interstitial), "ca-app-pub-3940256099942544/1033173712");

  AdNetwork::Get().LoadConfigFile(dir.File("missing.json"));
  EXPECT_TRUE(Logged("cannot read " + dir.File("missing.json")));
  // Valid JSON is not enough: the top level must be an object, so an array is logged and gives no
  // units.
  EXPECT_TRUE(AdNetworkConfig::Parse("[1, 2]", "list").units.empty());
  EXPECT_TRUE(Logged("list is not a JSON object"));
}

TEST_F(ConfigTest, BadEntriesAreLoggedAndTheRestKept) {
  auto config = AdNetworkConfig::Parse(R"({
    "initialization": {"latency": "soon", "adapters": {"ok": {"state": "ready"}, "odd": 5}},
    "default": {"outcome": "nofill", "latency": 2},
    "units": {
      "good": {"outcome": "error", "latency": 0.3},
      "odd": {"outcome": "maybe", "latency": -1},
      "text": "fill"
    }
  })", "t.json");
  EXPECT_EQ(config.BehaviourOf("good").outcome, LoadOutcome::NetworkError);
  EXPECT_DOUBLE_EQ(config.BehaviourOf("good").latency, 0.3);
  // Each bad field falls back on its own, and to this file's "default" of nofill after 2 s, not to
  // the built-in fill after 1 s.
  EXPECT_EQ(config.BehaviourOf("odd").outcome, LoadOutcome::NoFill) << "bad fields fall back to the default";
  EXPECT_DOUBLE_EQ(config.BehaviourOf("odd").latency, 2.0);
  EXPECT_EQ(config.BehaviourOf("text").outcome, LoadOutcome::NoFill) << "skipped: the default answers";
  EXPECT_TRUE(Logged("t.json: units.odd: outcome must be"));
  EXPECT_TRUE(Logged("t.json: units.odd: latency must be"));
  EXPECT_TRUE(Logged("t.json: units.text: expected an object"));
  EXPECT_TRUE(Logged("t.json: initialization.adapters.odd: expected an object"));
  EXPECT_EQ(config.initStatus.adapters.count("ok"), 1u);
  EXPECT_EQ(config.initStatus.adapters.count("odd"), 0u);
  // "soon" is not a number, so the start-up latency keeps its built-in value.
  EXPECT_DOUBLE_EQ(config.initLatency, AdNetworkConfig::Defaults().initLatency);
}

TEST_F(ConfigTest, TestUnitsAlwaysFill) {
  // Three entries try to stop test units from filling: the default, the outcome under "testUnits"
  // and a unit entry of its own. All three lose, and only the 0.4 s latency is taken.
  auto config = AdNetworkConfig::Parse(R"({
    "default": {"outcome": "nofill"},
    "testUnits": {"latency": 0.4, "outcome": "nofill"},
    "units": {"ca-app-pub-3940256099942544/1033173712": {"outcome": "error"}}
  })", "t.json");
  // The second id is listed nowhere; it counts as a test unit because of the part before the
  // slash.
  for (const char* unit : {"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/0000000000"}) {
    SCOPED_TRACE(unit);
    EXPECT_TRUE(config.IsTestUnit(unit));
    EXPECT_EQ(config.BehaviourOf(unit).outcome, LoadOutcome::Fill);
    EXPECT_DOUBLE_EQ(config.BehaviourOf(unit).latency, 0.4);
  }
  // Same number after the slash but another prefix, so this is an ordinary unit and gets the
  // default nofill.
  EXPECT_EQ(config.BehaviourOf("ca-app-pub-1111111111111111/1033173712").outcome, LoadOutcome::NoFill);
}

TEST_F(ConfigTest, ShippedFileServesOurUnitsAndTheTestUnits) {
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "tests run with BUSWAY_SOURCE_DIR set";
  auto config = AdNetworkConfig::LoadFile(std::string(source) + "/data/ad-network.json");
  EXPECT_FALSE(Logged("ad network:")) << "the shipped file parses cleanly";
  int ours = 0;
  for (const char* kind : {"banner", "bigbanner", "interstitial", "rewarded", "rewarded-interstitial", "app-open"}) {
    for (const char* tier : {"high", "med", "low"}) {
      std::string unit = std::string("busway-") + kind + "-" + tier;
      SCOPED_TRACE(unit);
      // Checked first because BehaviourOf also answers for unlisted units, which would hide a
      // missing entry.
      ASSERT_EQ(config.units.count(unit), 1u);
      UnitBehaviour b = config.BehaviourOf(unit);
      EXPECT_EQ(b.outcome, LoadOutcome::Fill);
      EXPECT_GE(b.latency, 0.2);
      EXPECT_LE(b.latency, 1.5);
      ++ours;
    }
  }
  // Six kinds times three tiers.
  EXPECT_EQ(ours, 18);
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial,
                      AdKind::AppOpen}) {
    EXPECT_TRUE(config.IsTestUnit(config.TestUnitId(kind))) << AdKindName(kind);
  }
}

}  // namespace
}  // namespace busway
