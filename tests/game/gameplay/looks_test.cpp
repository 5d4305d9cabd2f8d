// What the player sees of the drive: the figures on screen, what the panels
// add, the vehicle's wheels and lamps, and the scenery beside the road.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/content/level_route.h"
#include "game/content/roadside_scenery.h"
#include "game/content/vehicle_looks.h"
#include "game/gameplay/driving_hud.h"
#include "game/state/key_bindings.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

// Helpers for comparing what the screen shows with what the vehicle and route hold. The accessors
// look their objects up at each call and dereference without a check, so they need a loaded
// gameplay scene, and they follow a reload where a reference kept from before it would not.
class LooksTest : public testing::GameplayTest {
 protected:
  void Start() {
    Play();
    RunFor(2.1);  // past the loading cover
  }
  // An unreadable text comes back as "(none)", so the comparison fails with a readable value
  // instead of dereferencing an empty result.
  static std::string TextOf(const std::string& name) {
    auto text = UiDriver::TextOf(name);
    return text ? *text : "(none)";
  }
  void Key(KeyCode key, double seconds) {
    Input::state().FeedKey(key, true);
    RunFor(seconds);
    Input::state().FeedKey(key, false);
    Frames(1);
  }
  static VehicleController& Drive() { return *Vehicle().GetComponent<VehicleController>(); }
  static VehicleLooks& Looks() { return *Vehicle().GetComponent<VehicleLooks>(); }
  static const LevelRoute& Level() { return *FindObjectOfType<LevelRoute>(); }
  // Works the distance out again, apart from the HUD: the vehicle's position is projected onto the
  // route and its distance along it taken from the finish. Rounding is upwards, so 12.1 m left
  // reads 13 and the figure reaches 0 only at the line.
  static int MetresLeft() {
    return static_cast<int>(std::ceil(Level().finishAt - Level().route.Project(Vehicle().transform()->position()).at));
  }
  // Puts the vehicle on top of an obstacle, as if it had run into it.
  void Touch(GameObject& obstacle) {
    Vector3 at = obstacle.transform()->position();
    // The vehicle keeps its own height, so an obstacle with a higher or lower origin does not lift
    // or sink it. The move goes through the rigid body, and the short run after it gives physics
    // time to report the contact.
    Drive().rigid()->MovePosition({at.x, Vehicle().transform()->position().y, at.z});
    RunFor(0.2);
  }
  // Polls frame by frame, up to 600 frames, since the delay before a panel differs with how the
  // level ended. A failed assertion here only leaves this helper; the calling test goes on.
  void WaitForPanel(const char* panel) {
    for (int i = 0; i < 600 && !Active(panel); ++i) Frames(1);
    ASSERT_TRUE(Active(panel));
  }
};

TEST_F(LooksTest, TheFiguresFollowTheDrive) {
  Start();
  EXPECT_EQ(TextOf("SpeedText"), "0");
  EXPECT_EQ(TextOf("GearText"), "D1");
  int before = MetresLeft();
  EXPECT_EQ(TextOf("DistanceText"), std::to_string(before) + " m to finish");
  Key(KeyCode::Up, 3.0);
  int speed = std::stoi(TextOf("SpeedText"));
  EXPECT_GT(speed, 5);
  // The text is a whole number and speed() is not, so the tolerance of 1 covers the fraction
  // dropped.
  EXPECT_NEAR(speed, Drive().speed(), 1.0);
  // Key runs one more frame after the release, so the text has had a frame to catch up with the
  // position MetresLeft reads.
  EXPECT_EQ(TextOf("DistanceText"), std::to_string(MetresLeft()) + " m to finish");
  EXPECT_LT(MetresLeft(), before - 5);
}

TEST_F(LooksTest, TheGearFigureReadsReverseNeutralOrTheForwardGear) {
  Start();
  // GearLabel reads the vehicle directly, so the neutral flag shows at once without a frame in
  // between. It must be cleared again before shifting, or the label would go on reading N.
  Drive().neutralGear = true;
  EXPECT_EQ(DrivingHud::GearLabel(Drive()), "N");
  Drive().neutralGear = false;
  Drive().ShiftTo(-1);
  // A shift takes time to engage; checking right after ShiftTo could still see the old gear.
  RunFor(1.0);
  EXPECT_EQ(DrivingHud::GearLabel(Drive()), "R");
  Frames(1);
  EXPECT_EQ(TextOf("GearText"), "R");
  // Forward gears count from 0 and the label from 1, so gear 0 reads D1.
  Drive().ShiftTo(0);
  RunFor(1.0);
  EXPECT_EQ(DrivingHud::GearLabel(Drive()), "D1");
}

// The cases sit on the edges of the format: 9.96 rounds up to 10.0 and must carry into a second
// digit, 61.24 needs its single second padded to 01, and a negative time is held at zero. The
// function is static and needs no scene, hence a plain TEST.
TEST(DriveTime, MinutesSecondsAndTenths) {
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {{0.0f, "0:00.0"}, {9.96f, "0:10.0"}, {61.24f, "1:01.2"}, {-3.0f, "0:00.0"}, {600.0f, "10:00.0"}};
  for (const auto& c : cases) EXPECT_EQ(DrivingHud::DriveTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(LooksTest, TheControlsHintShowsOnTheFirstLevelOnlyAndGoesOnceDriving) {
  Start();
  EXPECT_TRUE(Active("ControlsHint"));
  Key(KeyCode::Up, 7.0);
  EXPECT_FALSE(Active("ControlsHint")) << "gone once the vehicle has driven off, before its time is up";
  // Levels are selected by an index from 0, so 1 is the second level.
  GameConstants::SelectedLevel = 1;
  SceneManager::LoadScene(kGameplayScene);
  Frames(3);
  EXPECT_FALSE(Active("ControlsHint"));
}

// An evening level starts with the headlights on: the dashboard's Lights
// button says so from the first frame it shows, and follows the lamps after.
TEST_F(LooksTest, TheLightsButtonShowsWhatTheLampsDoFromTheFirstFrame) {
  GameConstants::SelectedLevel = 20;  // level 21, an evening
  // Loaded by hand because Start runs through the loading cover, and the frames this test is about
  // would be over before the first check.
  SceneManager::LoadScene(kGameplayScene);
  for (int frame = 1; frame <= 3; ++frame) {
    Frames(1);
    GameObject* button = Named("Headlights");
    // Until the button is shown and the vehicle exists there is nothing to compare, so such a
    // frame is passed over rather than failed.
    if (!button || !button->activeInHierarchy() || !GameplayController::Instance()->currentVehicle) continue;
    SCOPED_TRACE("frame " + std::to_string(frame));
    bool lit = Drive().lights.headlightsOn();
    EXPECT_EQ(button->GetComponent<Image>()->color(), lit ? Color::white() : Color(0.25f, 0.25f, 0.25f, 1.0f));
  }
  // Shows that the lights really were on, so switching them off below is a change the button has
  // to follow.
  ASSERT_TRUE(Drive().lights.headlightsOn());
  Drive().lights.lowBeamHeadLightsOn = false;  // switched off by other means than the button
  Frames(1);
  EXPECT_EQ(Named("Headlights")->GetComponent<Image>()->color(), Color(0.25f, 0.25f, 0.25f, 1.0f));
}

// A player who watches the first level's intro to its end still gets the
// hint's full time once the level is theirs to drive.
TEST_F(LooksTest, TheControlsHintsTimeStartsWhenTheIntroEnds) {
  // Overrides the 0 the fixture stores, and has to come before the scene loads for the intro to
  // play.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Start();
  // Watches the log for the last waypoint in steps of a quarter second, for at most 15 s, so the
  // test does not depend on the intro's exact length.
  for (int n = 0; n < 60 && !Logged("i Value 2"); ++n) RunFor(0.25);
  ASSERT_TRUE(Logged("i Value 2")) << "the first level has an intro of three waypoints";
  // Looks 2 s before the hint's time is up and again 1 s after it. The polling above may notice
  // the intro's end up to 0.25 s late, which both margins absorb. A clock started at the level's
  // load would have run out by the first look.
  RunFor(FindObjectOfType<DrivingHud>()->hintSeconds - 2.0);
  EXPECT_TRUE(Active("ControlsHint"));
  RunFor(3.0);
  EXPECT_FALSE(Active("ControlsHint"));
}

TEST_F(LooksTest, TheControlsHintNamesTheKeysAsBound) {
  // Two keys are bound before the level loads and one while the hint is up, to cover both the
  // first text and its refresh. AltLeft is the A of the W A S D group, so binding J turns that
  // part into W J S D.
  ASSERT_TRUE(KeyBindings::Rebind(GameAction::Gas, KeyCode::I));
  ASSERT_TRUE(KeyBindings::Rebind(GameAction::AltLeft, KeyCode::J));
  Start();
  EXPECT_EQ(TextOf("ControlsHintText"),
            "I gas  \u00b7  Down brake, reverse  \u00b7  Left, Right steer  \u00b7  W J S D too");
  ASSERT_TRUE(KeyBindings::Rebind(GameAction::Right, KeyCode::L));
  Frames(1);
  EXPECT_EQ(TextOf("ControlsHintText"), "I gas  \u00b7  Down brake, reverse  \u00b7  Left, L steer  \u00b7  W J S D too");
  KeyBindings::ResetDefaults();
  Frames(1);
  EXPECT_EQ(TextOf("ControlsHintText"),
            "Up gas  \u00b7  Down brake, reverse  \u00b7  Left, Right steer  \u00b7  W A S D too");
}

TEST_F(LooksTest, TheFailPanelSaysWhatWasHit) {
  const struct {
    const char* tag;
    const char* line;
  } cases[] = {{"Hurdle", "You hit a hurdle"}, {"Barrier", "You hit a barrier"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Each case loads the level anew, so the fail panel of the previous case cannot satisfy the
    // wait below.
    Start();
    // The one nearest the middle of the road, so the vehicle put on it touches nothing else.
    GameObject* obstacle = nullptr;
    float best = 1e9f;
    for (GameObject* o : GameObject::FindGameObjectsWithTag(c.tag)) {
      float across = std::fabs(Level().route.Project(o->transform()->position()).offset);
      // Only an obstacle with a collider can be hit. The comma keeps both assignments under the
      // one condition, so the object and its distance change together.
      if (o->GetComponent<Collider>() && across < best) obstacle = o, best = across;
    }
    ASSERT_NE(obstacle, nullptr);
    Touch(*obstacle);
    WaitForPanel("LevelFail");
    EXPECT_EQ(TextOf("FailReason"), c.line);
  }
}

TEST_F(LooksTest, TheDriveIsTimedFromTheFirstMove) {
  Start();
  RunFor(3.0);  // waiting before driving costs nothing
  Key(KeyCode::Up, 4.0);
  float driven = FindObjectOfType<DrivingHud>()->driveSeconds();
  // A clock running from the level's start would read about 7 s, which the upper bound catches.
  // The lower bound leaves room for the moment between the key press and the first movement.
  EXPECT_GT(driven, 3.0f);
  EXPECT_LT(driven, 4.2f);
  Finish();
  WaitForPanel("LevelComplete");
  // Shown as kept, in whole milliseconds.
  EXPECT_EQ(TextOf("ResultTime"), "Time " + DrivingHud::DriveTime(std::lround(driven * 1000.0) / 1000.0f));
}

TEST_F(LooksTest, WheelsRollWithTheRoadAndTheFrontOnesSteer) {
  Start();
  float rolled = Looks().rollAngle();
  // Both keys are fed directly and stay down through the checks; Key would let go of one before
  // the other could be pressed, and the steering could return to centre.
  Input::state().FeedKey(KeyCode::Up, true);
  Input::state().FeedKey(KeyCode::Left, true);
  RunFor(1.5);
  EXPECT_NE(Looks().rollAngle(), rolled);
  ASSERT_EQ(Looks().rollingWheels.size(), 4u);
  ASSERT_EQ(Looks().steeredWheels.size(), 2u);
  EXPECT_NE(Drive().steerAngle(), 0.0f);
  for (auto& wheel : Looks().steeredWheels) {
    // Local angles may come back as 0 to 360, so DeltaAngle folds them to a signed turn: a wheel
    // at 340 gives 20, which matches a steering angle of -20.
    EXPECT_NEAR(Mathf::DeltaAngle(wheel->localEulerAngles().y, 0.0f), -Drive().steerAngle(), 0.5f);
  }
  for (auto& axle : Looks().rollingWheels) {
    // Compared as rotations, because a roll past a quarter turn can be written as more than one
    // set of Euler angles.
    EXPECT_NEAR(Quaternion::Angle(axle->localRotation(), Quaternion::Euler(Looks().rollAngle(), 0, 0)), 0.0f, 0.5f);
  }
  Input::state().FeedKey(KeyCode::Up, false);
  Input::state().FeedKey(KeyCode::Left, false);
}

TEST_F(LooksTest, LampsLightWithTheHeadlightsTheBrakeAndTheIndicators) {
  Start();
  // The lamps must start dark, or the checks after each click would prove nothing.
  for (auto lamp : {VehicleLooks::Headlight, VehicleLooks::TailLight, VehicleLooks::LeftIndicator}) {
    EXPECT_FALSE(Looks().LampLit(lamp));
  }
  Click("Headlights");
  EXPECT_TRUE(Looks().LampLit(VehicleLooks::Headlight));
  EXPECT_TRUE(Looks().LampLit(VehicleLooks::TailLight));
  for (auto& r : Looks().lamps[VehicleLooks::Headlight].renderers) {
    EXPECT_GT(r->sharedMaterial()->GetFloat("_Emission"), 0.0f) << "a lit lamp is drawn unshaded";
  }
  Click("LeftIndicator");
  EXPECT_TRUE(Looks().LampLit(VehicleLooks::LeftIndicator));
  EXPECT_FALSE(Looks().LampLit(VehicleLooks::RightIndicator));
  // Half a period after the indicator came on falls in the dark half of its blink.
  RunFor(VehicleLights::kBlinkPeriod * 0.5);
  EXPECT_FALSE(Looks().LampLit(VehicleLooks::LeftIndicator)) << "it blinks";
}

TEST_F(LooksTest, BrakeLightsWithoutHeadlights) {
  Start();
  // The tail lamps serve both the headlights and the brake. Braking with the headlights off tells
  // the two causes apart, and letting go must put the lamps out again.
  Input::state().FeedKey(KeyCode::Down, true);
  Frames(3);
  EXPECT_TRUE(Looks().LampLit(VehicleLooks::TailLight));
  EXPECT_FALSE(Looks().LampLit(VehicleLooks::Headlight));
  Input::state().FeedKey(KeyCode::Down, false);
  Frames(3);
  EXPECT_FALSE(Looks().LampLit(VehicleLooks::TailLight));
}

// Every part of the placed scenery stands clear of the road and its walls.
void ExpectClearOfRoad(const Transform& roadside, const Route& route) {
  int parts = 0;
  for (MeshRenderer* r : roadside.gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    Bounds b = r->bounds();
    // These are the four ground corners of the box. Their heights differ, which does not matter,
    // as the distance below uses only x and z.
    for (Vector3 corner : {b.min(), b.max(), Vector3{b.min().x, 0, b.max().z}, Vector3{b.max().x, 0, b.min().z}}) {
      RoutePoint p = route.Project(corner);
      Vector3 centre = route.ToWorld(p.at, 0);
      // Distance from the centre line, less half the road's width at that point: with a half width
      // of 8 m, a corner 9 m out is 1 m clear and passes, one 8.5 m out fails.
      float away = std::hypot(corner.x - centre.x, corner.z - centre.z) - route.HalfWidthAt(p.at);
      EXPECT_GT(away, 0.6f) << r->gameObject()->name() << " at " << corner.x << ", " << corner.z;
    }
    ++parts;
  }
  // With no parts found the loop would check nothing and pass.
  EXPECT_GT(parts, 30) << "a roadside worth the name";
}

// Reduces the scenery to its direct children's places in whole metres, so (12.3, -4.6) becomes
// (12, -5). The sorted multiset ignores the order of the children but still counts two on the same
// spot.
std::multiset<std::pair<int, int>> Layout(const Transform& roadside) {
  std::multiset<std::pair<int, int>> spots;
  for (int i = 0; i < roadside.childCount(); ++i) {
    Vector3 p = roadside.GetChild(i)->position();
    spots.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
  }
  return spots;
}

TEST_F(LooksTest, ScenerySpawnsWithTheLevelClearOfTheRoadAndTheSameEachTime) {
  Start();
  GameObject* level = Level().gameObject();
  Transform* roadside = level->transform()->Find("Scenery/Roadside");
  ASSERT_NE(roadside, nullptr);
  ExpectClearOfRoad(*roadside, Level().route);
  EXPECT_NE(level->transform()->Find("Scenery/StartGate"), nullptr);
  // Looks only: validate-levels drives without it and must meet what a player meets.
  EXPECT_TRUE(level->transform()->Find("Scenery")->gameObject()->GetComponentsInChildren<Collider>(true).empty());
  // The cached template of the level carries no scenery: only the spawned copy does.
  GameObject* t = Templates::Find("Level Classic 01");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->transform()->Find("Scenery"), nullptr);
  // Taken as values before the restart, because the reload replaces the level and the old
  // transform must not be used after it.
  auto first = Layout(*roadside);
  Click("Pause");
  Click("Restart");
  RunFor(4.0);
  Transform* again = Level().transform()->Find("Scenery/Roadside");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Layout(*again), first) << "a level looks the same every time";
}

TEST_F(LooksTest, EachLevelHasItsOwnSceneryAndNoneStandsOnARoadThatDoublesBack) {
  EmptyScene();
  // A hairpin: the way back runs 19 m beside the way out, inside the reach of
  // what is placed beside the way out.
  auto piece = [](PieceType type, float length, float curve) {
    PieceData p;
    p.type = type, p.length = length, p.curve = curve;
    return p;
  };
  // Two quarter turns of 15 m each make a half circle of 30 m, with a radius of about 9.5 m, which
  // puts the way back about 19 m from the way out.
  Route route({piece(PieceType::StartingPoint, 20, 0), piece(PieceType::Straight, 60, 0),
               piece(PieceType::LeftTurn, 15, -90), piece(PieceType::LeftTurn, 15, -90),
               piece(PieceType::Straight, 60, 0), piece(PieceType::FinishPoint, 20, 0)});
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // Both calls get the same road, so a difference in layout can come only from the level number.
  BuildRoadsideScenery(*a, 1, 8.0f, route);
  BuildRoadsideScenery(*b, 2, 8.0f, route);
  const Transform& ra = *a->transform()->Find("Scenery/Roadside");
  const Transform& rb = *b->transform()->Find("Scenery/Roadside");
  EXPECT_NE(Layout(ra), Layout(rb));
  ExpectClearOfRoad(ra, route);
  ExpectClearOfRoad(rb, route);
}

}  // namespace
}  // namespace busway
