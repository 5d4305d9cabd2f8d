// Bus stops and parking bays: a level file's stops and bay are refused at load
// when they do not fit the route; at play a stop is served only by standing
// with the door in its bay and is missed by driving past; a bay is reached
// only by standing wholly inside it; the autopilot serves and parks.

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/bus_stop.h"
#include "game/content/content.h"
#include "game/content/parking_bay.h"
#include "game/content/vehicle_looks.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

const char* kPatches = R"({"pieces": [
  {"name": "Start", "type": "StartingPoint", "length": 20, "curve": 0, "width": 10},
  {"name": "Straight", "type": "Straight", "length": 60, "curve": 0, "width": 10},
  {"name": "Lane", "type": "Straight", "length": 30, "curve": 0, "width": 7},
  {"name": "Finish", "type": "FinishPoint", "length": 25, "curve": 0, "width": 10}]})";

PatchLibrary Patches() {
  auto loaded = ParsePatches(kPatches, "patches.json");
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  return loaded.value;
}

// Start 0-20, Straight 20-80, Lane 80-110 (7 m wide), Finish 110-135.
std::string Level(const std::string& goals, const std::string& hurdles = "") {
  return R"({"duration": 60, "route": ["Start", "Straight", "Lane", "Finish"], "spawnAt": 8, "hurdles": [)" + hurdles +
         "]" + goals + "}";
}

TEST(LevelGoalsLoad, AStopOrBayThatDoesNotFitIsRefusedNamingTheLevelAndEntry) {
  struct Case {
    const char* what;
    std::string goals, hurdles, expected;
  };
  const std::string cone = R"({"kind": "cone", "at": 52, "offset": 3.5})";
  const Case cases[] = {
      {"past the end", R"(, "stops": [{"at": 130, "side": "right"}])", "", "stops[0]: ends at 137.0 m, past the end"},
      {"over a hurdle", R"(, "stops": [{"at": 30, "side": "left"}, {"at": 50, "side": "right"}])", cone,
       "stops[1]: overlaps hurdles[0]"},
      {"near a hurdle, past its bay", R"(, "stops": [{"at": 43, "side": "right"}])", cone, "stops[0]: overlaps hurdles[0]"},
      {"on a narrow piece", R"(, "stops": [{"at": 95, "side": "right"}])", "", "stops[0]: lies on a piece too narrow"},
      {"on the spawn point", R"(, "stops": [{"at": 10, "side": "right"}])", "", "stops[0]: starts at 3.0 m"},
      {"two at once", R"(, "stops": [{"at": 40, "side": "left"}, {"at": 50, "side": "right"}])", "",
       "stops[1]: starts at 43.0 m"},
      {"no side", R"(, "stops": [{"at": 40, "side": "up"}])", "", "stops[0].side: expected \"left\" or \"right\""},
      {"unknown finish", R"(, "finish": "garage")", "", "finish: expected \"line\" or \"bay\""},
      {"a bay over a hurdle", R"(, "finish": "bay")", R"({"kind": "barrel", "at": 125, "offset": 2.5})",
       "finish: the parking bay overlaps hurdles[0]"},
  };
  for (const Case& c : cases) {
    auto loaded = ParseLevel(Level(c.goals, c.hurdles), "levels/classic/level_07.json", Patches(), GameMode::Classic, 7);
    EXPECT_FALSE(loaded.ok()) << c.what;
    EXPECT_NE(loaded.error.find("levels/classic/level_07.json: " + c.expected), std::string::npos)
        << c.what << ": " << loaded.error;
  }
  auto fine = ParseLevel(Level(R"(, "stops": [{"at": 40, "side": "left"}, {"at": 60, "side": "right"}], "finish": "bay")"),
                         "ok.json", Patches(), GameMode::Classic, 1);
  ASSERT_TRUE(fine.ok()) << fine.error;
  ASSERT_EQ(fine.value.stops.size(), 2u);
  EXPECT_EQ(fine.value.stops[0].side, StopSide::Left);
  EXPECT_EQ(fine.value.finish, FinishKind::Bay);
  auto plain = ParseLevel(Level(""), "plain.json", Patches(), GameMode::Classic, 1);
  ASSERT_TRUE(plain.ok()) << plain.error;
  EXPECT_EQ(plain.value.finish, FinishKind::Line);
}

VehicleData Bus() {
  VehicleData v;
  v.name = "Test Bus";
  v.width = 2.55f;
  v.length = 11.0f;
  v.height = 3.2f;
  return v;
}

// Each fixture its own number: level templates are cached by mode and number.
LevelData GoalLevel(GameMode mode, int number, const std::string& goals) {
  auto loaded = ParseLevel(Level(goals), "goals.json", Patches(), mode, number);
  EXPECT_TRUE(loaded.ok()) << loaded.error;
  return loaded.value;
}

class LevelGoalsTest : public testing::EngineTest {
 protected:
  struct Drive {
    bool finished = false;
    std::string touched, missed;
    int served = 0, boarded = 0;
    bool parked = false;
  };

  GameObject* Spawn(const LevelData& level) {
    EmptyScene();
    root_ = GameObject::Instantiate(BuildLevelTemplate(level));
    car_ = GameObject::Instantiate(BuildVehicleTemplate(Bus()));
    PlaceOnSpawn(*car_, *root_, level.mode);
    watch_ = car_->AddComponent<DriveWatch>();
    return car_;
  }
  // Runs until the drive ends or `seconds` pass; `each` runs before every frame.
  template <class F>
  Drive Run(float seconds, F&& each) {
    for (int frame = 0; frame < seconds * 60 && !watch_->finished() && !watch_->crashed() && watch_->missedStop().empty();
         ++frame) {
      each();
      Frames(1);
    }
    Drive d;
    d.finished = watch_->finished();
    d.touched = watch_->touched();
    d.missed = watch_->missedStop();
    d.served = watch_->stopsServed();
    for (BusStop* stop : root_->GetComponentsInChildren<BusStop>()) d.boarded += stop->boarded();
    if (auto* bay = root_->GetComponentInChildren<ParkingBay>()) d.parked = bay->parked();
    return d;
  }
  Drive Autopilot(const LevelData& level, float clearance = 0.35f) {
    Spawn(level);
    auto* pilot = car_->AddComponent<busway::Autopilot>();
    pilot->clearance = clearance;
    Drive d = Run(120, [] {});
    EXPECT_FALSE(pilot->planFailed()) << pilot->planError();
    return d;
  }
  GameObject* root_ = nullptr;
  GameObject* car_ = nullptr;
  DriveWatch* watch_ = nullptr;
};

TEST_F(LevelGoalsTest, TheAutopilotServesEveryStopAndParksForwardsAndInReverse) {
  struct Case {
    GameMode mode;
    int number;
    const char* goals;
    int stops;
    float clearance = 0.35f;
  };
  const Case cases[] = {
      {GameMode::Classic, 1, R"(, "stops": [{"at": 40, "side": "right"}, {"at": 65, "side": "left"}])", 2},
      {GameMode::Classic, 2, R"(, "stops": [{"at": 50, "side": "left"}], "finish": "bay")", 1},
      {GameMode::Reverse, 3, R"(, "stops": [{"at": 45, "side": "right"}], "finish": "bay")", 1},
      // Bays against the kerb cap no level's slack: pulling in, the body keeps
      // no clearance to the walls (the 7 m piece allows up to 2.2 m).
      {GameMode::Classic, 9, R"(, "finish": "bay")", 0, 1.45f},
      {GameMode::Classic, 10, R"(, "stops": [{"at": 40, "side": "right"}])", 1, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goals);
    Drive d = Autopilot(GoalLevel(c.mode, c.number, c.goals), c.clearance);
    EXPECT_TRUE(d.finished);
    EXPECT_EQ(d.touched, "");
    EXPECT_EQ(d.missed, "");
    EXPECT_EQ(d.served, c.stops);
    EXPECT_GE(d.boarded, 2 * c.stops);  // two to four wait at each stop, and all got on
    EXPECT_EQ(d.parked, std::string(c.goals).find("bay") != std::string::npos);
  }
}

TEST_F(LevelGoalsTest, DrivingPastAStopMissesIt) {
  LevelData level = GoalLevel(GameMode::Classic, 4, R"(, "stops": [{"at": 40, "side": "right"}])");
  GameObject* car = Spawn(level);
  auto* controller = car->GetComponent<VehicleController>();
  Drive d = Run(60, [&] { controller->throttleInput = 0.4f; });
  EXPECT_EQ(d.missed, "BusStop01");
  EXPECT_FALSE(d.finished);
  EXPECT_EQ(d.served, 0);
  EXPECT_TRUE(root_->GetComponentInChildren<BusStop>()->missed());
}

TEST_F(LevelGoalsTest, StandingStillServesAStopOnlyWithTheDoorInTheBay) {
  LevelData level = GoalLevel(GameMode::Classic, 5, R"(, "stops": [{"at": 40, "side": "right"}])");
  // On the centre line at the bay, door 1.3 m from the bay's inner edge: not served.
  GameObject* car = Spawn(level);
  Route route(level.route);
  car->transform()->set_position(route.ToWorld(36.0f, -0.5f));
  Drive wrongPlace = Run(5, [] {});
  EXPECT_EQ(wrongPlace.served, 0);
  EXPECT_EQ(wrongPlace.missed, "");
  // Moved over, the door in the bay: served after two still seconds, the
  // right-hand door opens and the passengers board one by one.
  car->transform()->set_position(route.ToWorld(36.0f, 2.5f));
  auto* looks = car->GetComponent<VehicleLooks>();
  Run(1.5f, [] {});
  EXPECT_EQ(watch_->stopsServed(), 0);
  Run(1.0f, [] {});
  EXPECT_EQ(watch_->stopsServed(), 1);
  EXPECT_TRUE(looks->DoorOpen(true));
  EXPECT_FALSE(looks->DoorOpen(false));
  Drive later = Run(3, [] {});
  auto* stop = root_->GetComponentInChildren<BusStop>();
  EXPECT_EQ(later.boarded, stop->passengers);
  EXPECT_FALSE(looks->DoorOpen(true));  // closed behind the last one
  EXPECT_FALSE(Active("Passenger01"));
}

TEST_F(LevelGoalsTest, ABayLevelEndsOnlyWhenTheVehicleStandsWhollyInside) {
  LevelData level = GoalLevel(GameMode::Classic, 6, R"(, "finish": "bay")");
  GameObject* car = Spawn(level);
  Route route(level.route);
  RouteArea bay = ParkingArea(route);
  EXPECT_EQ(Named("FinishLine"), nullptr);
  struct Pose {
    const char* what;
    float at, offset, turn;
    bool parks;
  };
  const Pose poses[] = {
      {"half out of the bay", bay.from, bay.middleOffset(), 0, false},
      {"turned too far", bay.middleAt(), bay.middleOffset() - 0.3f, 12, false},
      {"inside, a little askew", bay.middleAt(), bay.middleOffset(), 5, true},
  };
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.what);
    car->transform()->SetPositionAndRotation(route.ToWorld(p.at, p.offset),
                                             Quaternion::Euler(0, route.PoseAt(p.at).heading + p.turn, 0));
    Drive d = Run(3, [] {});
    ASSERT_EQ(d.touched, "");
    EXPECT_EQ(d.parked, p.parks);
    EXPECT_EQ(d.finished, p.parks);
  }
}

}  // namespace
}  // namespace busway
