// Built templates carry what the game looks up: tags, the finish trigger, the
// spawn point, the intro path, and the vehicle's child 0 and child 1.

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/content.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// A level small enough to work out by hand: a 20 m straight, a 23.6 m bend to the left through 45
// degrees and a 25 m finish, 68.6 m in all. The bend runs from 20 to 43.6 m, so all three hurdles
// stand in it, while the barrier at 50 m stands on the finish piece.
LevelData SmallLevel(GameMode mode, bool intro) {
  LevelData level;
  level.mode = mode;
  level.number = 7;
  level.route = {{"Start", PieceType::StartingPoint, 20, 0, 10},
                 {"GentleLeft", PieceType::LeftTurn, 23.6f, -45, 10},
                 {"Finish", PieceType::FinishPoint, 25, 0, 10}};
  // The last flag is visibility: two hurdles are drawn and the third is not, which the count of
  // drawn hurdles below relies on.
  level.hurdles = {{HurdleKind::Cone, 30, 1, true}, {HurdleKind::Barrel, 32, -1, true}, {HurdleKind::Cone, 34, 3, false}};
  level.barriers = {{50, 2, 1.2f, 3}};
  level.intro = intro;
  // Without intro the waypoint list stays empty, so the caller can also check that no intro
  // objects are built.
  if (intro) level.introWaypoints = {{{0, 10, -10}, {30, 0, 0}}, {{20, 12, 40}, {35, 90, 0}}};
  return level;
}

// Gathers the objects under root that carry the tag, by testing the object behind each transform.
// The pointers still belong to the hierarchy and last only as long as it does.
std::vector<GameObject*> Tagged(GameObject* root, const char* tag) {
  std::vector<GameObject*> out;
  for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
    if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
  }
  return out;
}

using TemplatesTest = testing::EngineTest;

TEST_F(TemplatesTest, LevelTemplateCarriesTaggedObstaclesFinishSpawnAndIntro) {
  EmptyScene();
  LevelData data = SmallLevel(GameMode::Classic, true);
  int decorated = 0;
  GameObject* root = BuildLevelTemplate(data, [&](GameObject& r, const LevelData& l) {
    ++decorated;
    // Addresses are compared, not contents: the callback must be handed the caller's own level,
    // not a copy of it.
    EXPECT_EQ(&l, &data);
    EXPECT_NE(r.GetComponent<LevelRoute>(), nullptr);  // decorated after the build
  });
  // Cached: a second build is the same template and decorates nothing.
  EXPECT_EQ(BuildLevelTemplate(data, [&](GameObject&, const LevelData&) { ++decorated; }), root);
  EXPECT_EQ(decorated, 1);
  // The number is padded to two digits, so level 7 reads 07.
  EXPECT_EQ(root->name(), "Level Classic 07");

  auto hurdles = Tagged(root, "Hurdle");
  ASSERT_EQ(hurdles.size(), 3u);
  int drawn = 0;
  for (GameObject* h : hurdles) {
    EXPECT_NE(h->GetComponent<Collider>(), nullptr) << h->name();
    // The comparison adds one for a hurdle with a renderer and nothing for one without. The
    // collider above is required of both, so an undrawn hurdle can still be hit.
    drawn += h->GetComponent<MeshRenderer>() != nullptr;
  }
  EXPECT_EQ(drawn, 2);  // the third is a hurdle nobody sees

  // Walls along both edges of every piece, the level's block, the two end walls.
  auto barriers = Tagged(root, "Barrier");
  Transform* road = root->transform()->Find("Road");
  ASSERT_NE(road, nullptr);
  // A floor, not an exact count: with three children under Road it asks for at least 2 * 3 + 2 =
  // 8. The loop further down then checks by name that each road child has its own pair of walls.
  EXPECT_GE(barriers.size(), 2u * road->childCount() + 2u);
  for (GameObject* b : barriers) EXPECT_NE(b->GetComponent<BoxCollider>(), nullptr) << b->name();
  for (int i = 0; i < road->childCount(); ++i) {
    for (const char* wall : {"WallLeft", "WallRight"}) {
      Transform* w = road->GetChild(i)->Find(wall);
      ASSERT_NE(w, nullptr) << road->GetChild(i)->gameObject()->name() << " has no " << wall;
      EXPECT_EQ(w->gameObject()->tag(), "Barrier");
    }
  }

  auto finish = Tagged(root, "FinishLine");
  ASSERT_EQ(finish.size(), 1u);
  ASSERT_NE(finish[0]->GetComponent<Collider>(), nullptr);
  EXPECT_TRUE(finish[0]->GetComponent<Collider>()->isTrigger());
  const LevelRoute* route = root->GetComponent<LevelRoute>();
  // The trigger's position is turned back into a distance along the route, so the check holds
  // whatever way the road faces at its end. It must come out 1 m past finishAt.
  RoutePoint at = route->route.Project(finish[0]->transform()->position());
  EXPECT_NEAR(at.at, route->finishAt + 1.0f, 0.01f);

  Transform* spawn = root->transform()->Find("SpawnPoint");
  ASSERT_NE(spawn, nullptr);
  // The route starts with a straight along z, so on this first piece the distance along the route
  // and the z coordinate are the same number.
  EXPECT_NEAR(spawn->position().z, data.spawnAt, 1e-4f);
  EXPECT_NEAR(spawn->forward().z, 1.0f, 1e-4f);  // along the route

  for (int i = 0; i < 2; ++i) {
    // The objects are numbered from 1, the waypoints in the data from 0.
    Transform* w = root->transform()->Find("IntroWaypoint" + std::to_string(i + 1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->position(), data.introWaypoints[i].position);
  }
  Transform* camera = root->transform()->Find("IntroCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->gameObject()->activeSelf());
  EXPECT_NE(camera->GetComponent<Camera>(), nullptr);

  // Another mode as well as no intro, so this is not the Classic level 7 already cached above.
  GameObject* plain = BuildLevelTemplate(SmallLevel(GameMode::Pro, false));
  EXPECT_EQ(plain->transform()->Find("IntroCamera"), nullptr);
  EXPECT_EQ(plain->transform()->Find("IntroWaypoint1"), nullptr);
}

TEST_F(TemplatesTest, EveryPropStandsOnTheGroundInsideItsPitchAndFailsOnContact) {
  EmptyScene();
  GameObject* holder = GameObject::Create("Props");
  // Walks the kinds by number, 0 to 5. A kind added after these is not covered until the bound is
  // raised.
  for (int k = 0; k < 6; ++k) {
    auto kind = static_cast<HurdleKind>(k);
    SCOPED_TRACE(std::string(HurdleKindName(kind)));
    for (bool visible : {true, false}) {
      GameObject* prop = BuildHurdleProp(*holder, kind, visible);
      EXPECT_TRUE(prop->CompareTag("Hurdle"));
      Collider* collider = prop->GetComponent<Collider>();
      ASSERT_NE(collider, nullptr);
      // Across the road (x) a row's props never touch at their pitch.
      EXPECT_LT(collider->bounds().size().x, HurdlePitch(kind));
      EXPECT_EQ(prop->GetComponentInChildren<MeshRenderer>() != nullptr, visible);
      if (visible) {
        // The renderer is taken from the prop's own object, not from a child, so a visible prop
        // must carry one there. The lowest point of its bounds must touch y = 0, neither sunk in
        // nor floating.
        EXPECT_NEAR(prop->GetComponent<MeshRenderer>()->bounds().min().y, 0.0f, 1e-4f);
      }
    }
  }
}

TEST_F(TemplatesTest, RouteRoundTripsAlongBends) {
  Route route(SmallLevel(GameMode::Classic, false).route);
  // 20 + 23.6 + 25 = 68.6 m, and the single left turn leaves the road heading at -45 degrees.
  EXPECT_NEAR(route.length(), 68.6f, 1e-3f);
  EXPECT_NEAR(route.PoseAt(route.length()).heading, -45.0f, 1e-3f);
  // One distance on the first straight, three in the bend (just after its start, at its middle 20
  // + 11.8, just before its end) and one on the last straight. The bend's radius is about 30 m
  // (23.6 m over 45 degrees), so offsets of a few metres stay well short of its centre and each
  // point has one nearest place on the line.
  for (float at : {5.0f, 21.0f, 31.8f, 43.0f, 60.0f}) {
    for (float offset : {-3.0f, 0.0f, 4.0f}) {
      RoutePoint p = route.Project(route.ToWorld(at, offset));
      EXPECT_NEAR(p.at, at, 1e-3f) << at << " " << offset;
      EXPECT_NEAR(p.offset, offset, 1e-3f) << at << " " << offset;
    }
  }
}

TEST_F(TemplatesTest, VehicleTemplateIsAPlayerWithFinishAnimationAndBody) {
  EmptyScene();
  VehicleData v;
  v.index = 2;
  v.name = "Coach";
  v.width = 2.5f;
  v.length = 12.0f;
  v.mass = 13500;
  v.steerLock = 36;
  v.topSpeedKmh = 110;
  v.grip = 0.9f;
  GameObject* root = BuildVehicleTemplate(v);
  // The second call must return the same object, so whoever needs a vehicle to move or animate
  // instantiates a copy.
  EXPECT_EQ(BuildVehicleTemplate(v), root);
  EXPECT_EQ(root->tag(), "Player");
  ASSERT_NE(root->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(root->GetComponent<Rigidbody>()->mass(), 13500);
  ASSERT_NE(root->GetComponent<BoxCollider>(), nullptr);
  EXPECT_FLOAT_EQ(root->GetComponent<BoxCollider>()->size().z, 12.0f);
  auto* controller = root->GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FLOAT_EQ(controller->tuning.maxSteerAngle, 36);
  EXPECT_FLOAT_EQ(controller->tuning.topSpeedKmh, 110);
  EXPECT_FLOAT_EQ(controller->surfaceGrip, 0.9f);

  // The two children are looked up by position, so their order is part of the contract: the finish
  // animation first, the body second.
  ASSERT_GE(root->transform()->childCount(), 2);
  GameObject* finish = root->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(finish->name(), "FinishAnimation");
  ASSERT_NE(finish->GetComponent<Animation>(), nullptr);
  EXPECT_NE(finish->GetComponent<Animation>()->GetClip("Finish"), nullptr);
  GameObject* body = root->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(body->name(), "Body");
  EXPECT_GE(body->GetComponentsInChildren<MeshRenderer>(true).size(), 5u);

  // A copy plays its finish clip: the sign comes out of the roof.
  GameObject* copy = GameObject::Instantiate(root);
  auto* animation = copy->transform()->GetChild(0)->GetComponent<Animation>();
  float hidden = animation->transform()->localScale().x;
  EXPECT_TRUE(animation->Play());
  Frames(60);
  // Growth is measured against the starting scale: a sign hidden at 0.01, for instance, would have
  // to pass 0.5 within the 60 frames.
  EXPECT_GT(animation->transform()->localScale().x, hidden * 50);
}

TEST_F(TemplatesTest, ASpinningSignTurnsItsFaceOnAPostThatStandsStill) {
  EmptyScene();
  LevelData level;
  level.mode = GameMode::Classic;
  // A number other than SmallLevel's 7, so this level has a name of its own.
  level.number = 9;
  level.route = {{"Start", PieceType::StartingPoint, 20, 0, 10},
                 {"Straight", PieceType::Straight, 120, 0, 10},
                 {"Finish", PieceType::FinishPoint, 25, 0, 10}};
  GameObject* root = GameObject::Instantiate(BuildLevelTemplate(level));
  Transform* sign = root->transform()->Find("AnimatedProps/SpinningSign01");
  ASSERT_TRUE(sign) << "a long straight without hurdles has its signs";
  Transform* face = sign->Find("Face");
  ASSERT_TRUE(face && face->Find("Board"));
  ASSERT_TRUE(sign->gameObject()->GetComponent<SphereCollider>()) << "the sign is met at its post";
  // Both rotations are copied before the frames run. The post must then match exactly, while the
  // face must have turned by more than 10 degrees.
  Quaternion post = sign->rotation(), board = face->rotation();
  GameObject::Create("Eye")->AddComponent<Camera>();  // the face turns for whoever watches
  Frames(20);
  EXPECT_EQ(sign->rotation(), post) << "the collider's object never turns";
  EXPECT_GT(Quaternion::Angle(face->rotation(), board), 10.0f) << "the face turns";
}

TEST_F(TemplatesTest, ReverseLevelsPutTheVehicleFacingBackOnTheSpawnPoint) {
  EmptyScene();
  VehicleData v;
  for (GameMode mode : {GameMode::Classic, GameMode::Pro, GameMode::Reverse}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameObject* level = GameObject::Instantiate(BuildLevelTemplate(SmallLevel(mode, false)));
    // Turned before the car is placed, so PlaceOnSpawn has to follow the spawn's world pose. A car
    // left facing along world z would give a dot product of about 0.87 with the spawn's direction
    // and fail.
    level->transform()->set_eulerAngles({0, 30, 0});  // a spawn not along an axis
    GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(v));
    PlaceOnSpawn(*car, *level, mode);
    Transform* spawn = level->transform()->Find("SpawnPoint");
    EXPECT_LT(Vector3::Distance(car->transform()->position(), spawn->position()), 1e-4f);
    // The dot product of two unit directions: 1 when the car faces the way the spawn does, -1 when
    // it faces straight back, as Reverse requires.
    float facing = Vector3::Dot(car->transform()->forward(), spawn->forward());
    EXPECT_NEAR(facing, mode == GameMode::Reverse ? -1.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(car->transform()->up().y, 1.0f, 1e-4f);  // turned about the vertical, not rolled over
  }
}

}  // namespace
}  // namespace busway
