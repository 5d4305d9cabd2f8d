// The shipped levels, as the generator wrote them: a difficulty curve that
// never climbs back within a mode, no route used twice, every prop drawn and
// every kind of prop and piece in play, gates in bends as well as on
// straights, a yellow zone clear of the gates, and a look for each block of
// ten levels.
//
// The curve is measured here, not read from a stored table: the starter bus's
// slack (the autopilot's widest clean clearance) of each level, by
// MeasureSlack, the same figure validate-levels --report writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/content/content.h"
#include "game/content/level_goals.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

std::string SourceData() {
  const char* dir = std::getenv("BUSWAY_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data";
}

const ContentSet& Shipped() {
  static const ContentSet content = [] {
    auto loaded = LoadContent(SourceData());
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.value;
  }();
  return content;
}

std::string Label(const LevelData& level) {
  return std::string(ModeFolder(level.mode)) + " " + std::to_string(level.number);
}

bool OnBend(const LevelData& level, float at) {
  Route route(level.route);
  int piece = route.PieceAt(at);
  return piece >= 0 && route.Piece(piece).curve != 0.0f;
}

class ShippedCurveTest : public testing::EngineTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(ShippedCurveTest, SlackNeverClimbsBackAndTheLastLevelIsTheTightest) {
  const auto& levels = Shipped().levels[static_cast<int>(GetParam())];
  ASSERT_EQ(levels.size(), static_cast<size_t>(kLevelsPerMode));
  std::vector<float> slack;
  for (const LevelData& level : levels) {
    std::optional<float> s = MeasureSlack(level, Shipped().vehicles[0]);
    ASSERT_TRUE(s) << Label(level) << " cannot be driven clean at any clearance";
    // validate-levels drives at the default clearance: every level must give it room.
    EXPECT_GE(*s + 1e-4f, kDefaultClearance) << Label(level);
    slack.push_back(*s);
  }
  for (size_t i = 1; i < slack.size(); ++i) {
    EXPECT_LE(slack[i], slack[i - 1] + kSlackStep + 1e-4f)
        << "level " << i + 1 << " is easier than level " << i << ": " << slack[i] << " m after " << slack[i - 1];
  }
  for (size_t i = 0; i + 1 < slack.size(); ++i) {
    EXPECT_LT(slack.back(), slack[i]) << "level 40 is no tighter than level " << i + 1;
  }
  EXPECT_GT(slack.front(), slack.back() + 0.4f) << "the mode hardly gets harder";
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedCurveTest, ::testing::Values(GameMode::Classic, GameMode::Pro, GameMode::Reverse),
                         [](const auto& info) { return std::string(ModeFolder(info.param)); });

class ShippedLevelsTest : public testing::EngineTest {};

TEST_F(ShippedLevelsTest, NoRouteRepeatsAndEveryModeUsesEveryPropPieceAndBend) {
  std::map<std::vector<std::string>, std::string> routes;
  for (const auto& levels : Shipped().levels) {
    std::set<HurdleKind> kinds;
    bool containers = false, bendGate = false, straightGate = false;
    for (const LevelData& level : levels) {
      std::vector<std::string> names;
      for (const PieceData& p : level.route) {
        names.push_back(p.name);
        containers |= p.type == PieceType::Container;
      }
      auto [it, fresh] = routes.emplace(names, Label(level));
      EXPECT_TRUE(fresh) << Label(level) << " drives the route of " << it->second;
      for (const HurdleData& h : level.hurdles) {
        kinds.insert(h.kind);
        EXPECT_TRUE(h.visible) << Label(level) << ": a hurdle nobody can see at " << h.at << " m";
        (OnBend(level, h.at) ? bendGate : straightGate) = true;
      }
    }
    std::string mode(ModeFolder(levels.front().mode));
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kPropTypeCount)) << mode << " leaves a kind of prop unused";
    EXPECT_TRUE(containers) << mode << " has no container piece";
    EXPECT_TRUE(bendGate) << mode << " has no gate in a bend";
    EXPECT_TRUE(straightGate) << mode;
  }
}

TEST_F(ShippedLevelsTest, EachBlockOfTenLevelsHasALookOfItsOwn) {
  for (const auto& levels : Shipped().levels) {
    std::set<LevelLook> blocks;
    for (int block = 0; block < kLevelsPerMode / 10; ++block) {
      LevelLook look = levels[block * 10].look;
      for (int i = 1; i < 10; ++i) EXPECT_EQ(levels[block * 10 + i].look, look) << Label(levels[block * 10 + i]);
      blocks.insert(look);
    }
    EXPECT_EQ(blocks.size(), 4u) << ModeFolder(levels.front().mode);
  }
}

TEST_F(ShippedLevelsTest, TheYellowZoneKeepsClearOfHurdlesAndBarriers) {
  int zones = 0;
  for (const auto& levels : Shipped().levels) {
    for (const LevelData& level : levels) {
      EmptyScene();
      GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
      Transform* zone = root->transform()->Find("RampZones/RampZone01");
      if (!zone) continue;
      ++zones;
      const Route& route = root->GetComponent<LevelRoute>()->route;
      float at = route.Project(zone->position()).at;
      float half = zone->lossyScale().z * 0.5f;
      for (const HurdleData& h : level.hurdles) {
        EXPECT_GT(std::fabs(h.at - at), half) << Label(level) << ": the zone at " << at << " m covers a hurdle";
      }
      for (const BarrierData& b : level.barriers) {
        EXPECT_GT(std::fabs(b.at - at), half + b.length * 0.5f) << Label(level) << ": the zone covers a barrier";
      }
      Templates::Release("Level ", {});
    }
  }
  EXPECT_GT(zones, 100) << "most levels have a yellow zone";
}

// The ball toy and the spinning signs stand on the road's edge: inside a bus
// stop's bay, or where a bus pulls in and out of it or of the parking bay, the
// bus that must stop there meets them.
TEST_F(ShippedLevelsTest, PropsKeepClearOfBusStopsAndTheParkingBay) {
  int props = 0;
  for (const auto& levels : Shipped().levels) {
    for (const LevelData& level : levels) {
      EmptyScene();
      GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
      const Route& route = root->GetComponent<LevelRoute>()->route;
      std::vector<RouteArea> goals;
      for (const StopData& stop : level.stops) goals.push_back(StopArea(stop, route));
      if (level.finish == FinishKind::Bay) goals.push_back(ParkingArea(route));
      for (const char* group : {"BallToy", "AnimatedProps"}) {
        Transform* holder = root->transform()->Find(group);
        if (!holder) continue;
        for (Transform* prop : holder->gameObject()->GetComponentsInChildren<Transform>()) {
          if (!prop->GetComponent<MeshRenderer>() && !prop->GetComponent<Collider>()) continue;
          ++props;
          float at = route.Project(prop->position()).at;
          for (const RouteArea& goal : goals) {
            EXPECT_TRUE(at < goal.from - kStopClearAlong || at > goal.to + kStopClearAlong)
                << Label(level) << ": " << prop->gameObject()->name() << " at " << at << " m, by the bay from "
                << goal.from << " to " << goal.to << " m";
          }
        }
      }
      Templates::Release("Level ", {});
    }
  }
  EXPECT_GT(props, 100) << "most levels carry props";
}

// The garage opens its vehicles in order: each one beats every vehicle before
// it at something a player feels (speed, pulling power, turning, a narrower
// body), and no two drive alike.
TEST_F(ShippedLevelsTest, EachVehicleTheGarageOpensLaterIsBetterAtSomething) {
  const auto& vehicles = Shipped().vehicles;
  auto pull = [](const VehicleData& v) { return v.engineTorque / v.mass; };
  for (size_t i = 1; i < vehicles.size(); ++i) {
    const VehicleData& v = vehicles[i];
    bool speed = true, accel = true, turn = true, size = true;
    for (size_t j = 0; j < i; ++j) {
      speed &= v.topSpeedKmh > vehicles[j].topSpeedKmh;
      accel &= pull(v) > pull(vehicles[j]);
      turn &= v.steerLock > vehicles[j].steerLock;
      size &= v.width < vehicles[j].width;
    }
    EXPECT_TRUE(speed || accel || turn || size) << v.name << " is better than no vehicle before it at anything";
  }
}

}  // namespace
}  // namespace busway
