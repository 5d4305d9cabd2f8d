// The autopilot drives through the physics alone: a slalom of cone gates is
// finished without a touch, forwards and in reverse gear.

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/content.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

PieceData Piece(const char* name, PieceType type, float length, float curve = 0.0f) {
  return {name, type, length, curve, 10.0f};
}

// A short level: a straight with two gates whose gaps sit on opposite sides,
// a right-hand bend, and the finish.
LevelData SlalomLevel(GameMode mode) {
  LevelData level;
  level.mode = mode;
  level.number = 1;
  level.route = {Piece("Start", PieceType::StartingPoint, 20), Piece("Straight", PieceType::Straight, 60),
                 Piece("RightTurn", PieceType::RightTurn, 37.7f, 90), Piece("Finish", PieceType::FinishPoint, 25)};
  auto gate = [&](float at, float gapCentre) {
    for (float offset = -4.6f; offset <= 4.6f; offset += 0.9f) {
      if (std::fabs(offset - gapCentre) > 2.6f) level.hurdles.push_back({HurdleKind::Cone, at, offset, true});
    }
  };
  gate(40, -2.0f);
  gate(65, 2.0f);
  return level;
}

VehicleData Bus() {
  VehicleData v;
  v.name = "Test Bus";
  v.width = 2.55f;
  v.length = 11.0f;
  v.height = 3.2f;
  return v;
}

struct Drive {
  bool finished = false;
  std::string touched;
  bool planFailed = false;
  int minGear = 0;
  float minForwardSpeed = 0.0f, maxForwardSpeed = 0.0f;
  float progress = 0.0f;  // metres along the route at the end
  float finishAt = 0.0f;
};

class AutopilotTest : public testing::EngineTest {
 protected:
  Drive Run(const LevelData& level, const VehicleData& vehicle) {
    EmptyScene();
    GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
    GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(vehicle));
    PlaceOnSpawn(*car, *root, level.mode);
    auto* watch = car->AddComponent<DriveWatch>();
    auto* pilot = car->AddComponent<Autopilot>();
    auto* controller = car->GetComponent<VehicleController>();
    Drive d;
    for (int frame = 0; frame < 60 * 120 && !watch->finished() && !watch->crashed() && !pilot->planFailed();
         ++frame) {
      Frames(1);
      d.minGear = std::min(d.minGear, controller->currentGear());
      d.minForwardSpeed = std::min(d.minForwardSpeed, controller->forwardSpeed());
      d.maxForwardSpeed = std::max(d.maxForwardSpeed, controller->forwardSpeed());
    }
    d.finished = watch->finished();
    d.touched = watch->touched();
    d.planFailed = pilot->planFailed();
    d.progress = pilot->progress();
    d.finishAt = root->GetComponent<LevelRoute>()->finishAt;
    return d;
  }
};

TEST_F(AutopilotTest, DrivesASlalomForwardsWithoutATouch) {
  Drive d = Run(SlalomLevel(GameMode::Classic), Bus());
  EXPECT_TRUE(d.finished);
  EXPECT_EQ(d.touched, "");
  EXPECT_EQ(d.minGear, 0);
  EXPECT_GT(d.maxForwardSpeed, 3.0f);
  EXPECT_GT(d.progress, d.finishAt - 12.0f);  // got there by driving, rear axle a bus length short
}

TEST_F(AutopilotTest, DrivesAReverseLevelBackwardsInReverseGear) {
  Drive d = Run(SlalomLevel(GameMode::Reverse), Bus());
  EXPECT_TRUE(d.finished);
  EXPECT_EQ(d.touched, "");
  EXPECT_EQ(d.minGear, Gearbox::kReverse);
  // Backwards all the way: never a forward speed worth the name.
  EXPECT_LT(d.maxForwardSpeed, 0.3f);
  EXPECT_LT(d.minForwardSpeed, -2.0f);
  EXPECT_GT(d.progress, d.finishAt - 6.0f);  // the rear leads
}

TEST_F(AutopilotTest, RefusesAGateNarrowerThanTheVehicle) {
  LevelData level = SlalomLevel(GameMode::Classic);
  for (float offset = -4.6f; offset <= 4.6f; offset += 0.9f) level.hurdles.push_back({HurdleKind::Barrel, 50, offset, true});
  Drive d = Run(level, Bus());
  EXPECT_TRUE(d.planFailed);
  EXPECT_FALSE(d.finished);
  EXPECT_EQ(d.touched, "");  // it stops rather than drive into the wall of barrels
}

// A long level: straights with a gate every 60 m, its gap from side to side.
LevelData LongLevel(int number, int straights) {
  LevelData level;
  level.number = number;
  level.route.push_back(Piece("Start", PieceType::StartingPoint, 20));
  for (int i = 0; i < straights; ++i) level.route.push_back(Piece("LongStraight", PieceType::Straight, 45));
  level.route.push_back(Piece("Finish", PieceType::FinishPoint, 25));
  for (float at = 50; at < 20 + 45 * straights - 10; at += 60) {
    float gap = static_cast<int>(at) % 120 < 60 ? -2.0f : 2.0f;
    for (float offset = -4.6f; offset <= 4.6f; offset += 0.9f) {
      if (std::fabs(offset - gap) > 2.6f) level.hurdles.push_back({HurdleKind::Cone, at, offset, true});
    }
  }
  return level;
}

// The planner looks a bounded distance ahead and plans on before the line
// runs out, so what it searches follows the distance driven, not the level's
// length; a drive that repeats takes its plans from the cache and drives the
// same.
TEST_F(AutopilotTest, PlansABoundedStretchAheadAndOnBeforeItRunsOut) {
  LevelData level = LongLevel(7, 20);  // 945 m
  EmptyScene();
  GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
  GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(Bus()));
  PlaceOnSpawn(*car, *root, level.mode);
  auto* watch = car->AddComponent<DriveWatch>();
  auto* pilot = car->AddComponent<Autopilot>();
  float lead = 1e9f, reach = 0.0f;
  // A third of the way.
  while (pilot->progress() < 300.0f && !watch->crashed() && !pilot->planFailed()) {
    Frames(1);
    lead = std::min(lead, pilot->plannedTo() - pilot->progress());
    reach = std::max(reach, pilot->plannedTo() - pilot->progress());
  }
  ASSERT_FALSE(pilot->planFailed()) << pilot->planError();
  EXPECT_EQ(watch->touched(), "");
  EXPECT_GE(lead, Autopilot::kReplanLead - 1.0f) << "the line ran short before the next stretch was planned";
  EXPECT_LE(reach, Autopilot::kReplanLead + Autopilot::kKeep + 1.0f) << "planned further ahead than its horizon";
  // 300 m driven: the stretches that cover it and the one ahead, nothing of the rest.
  EXPECT_LE(pilot->metresSearched(), 300 + Autopilot::kReplanLead + Autopilot::kHorizon + Autopilot::kKeep);
}

TEST_F(AutopilotTest, ARepeatedDriveTakesItsPlansFromTheCacheAndDrivesTheSame) {
  LevelData level = LongLevel(8, 10);
  struct End {
    bool finished;
    Vector3 position;
    int searched, cached;
  };
  auto drive = [&] {
    EmptyScene();
    GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
    GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(Bus()));
    PlaceOnSpawn(*car, *root, level.mode);
    auto* watch = car->AddComponent<DriveWatch>();
    auto* pilot = car->AddComponent<Autopilot>();
    for (int frame = 0; frame < 60 * 120 && !watch->finished() && !watch->crashed(); ++frame) Frames(1);
    return End{watch->finished(), car->transform()->position(), pilot->metresSearched(), pilot->stretchesFromCache()};
  };
  End first = drive(), second = drive();
  EXPECT_TRUE(first.finished);
  EXPECT_GT(first.searched, 0);
  EXPECT_EQ(first.cached, 0);
  EXPECT_EQ(second.searched, 0);
  EXPECT_GE(second.cached, 3);  // 495 m: three stretches at least
  EXPECT_EQ(second.position.x, first.position.x);
  EXPECT_EQ(second.position.z, first.position.z);
}

}  // namespace
}  // namespace busway
