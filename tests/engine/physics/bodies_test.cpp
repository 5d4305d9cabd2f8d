/*
 * Checks how rigid bodies and colliders carry game objects through the physics: forces and mass,
 * heading, teleports, attachment, refused input and scene changes. Motion happens in the plane of
 * x and z, while height, pitch and roll must come through unchanged. The tests build boxes with
 * the fixture's helpers, let Steps run a number of fixed steps of 0.02 s, and read the outcome
 * from the transform, the body or a raycast. Distances follow from that step: 10 steps at 5 m/s
 * make 1 m. The last test leaves the engine out and drives Box2D directly.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::ContactLog;
using testing::PhysicsTest;

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, KinematicBodyStopsAtOnceAndKeepsItsMass) {
  Rigidbody* body = DynamicBox("Bus", {0, 0, 0}, {0, 0, 10});
  body->set_mass(2.0f);
  Steps(5);
  body->set_isKinematic(true);
  EXPECT_EQ(body->velocity(), Vector3::zero());
  Vector3 stoppedAt = body->transform()->position();
  // Neither the velocity nor the impulse may move a kinematic body, and neither may be saved up
  // for later: the speed check after the switch back would show it.
  body->set_velocity({5, 0, 5});
  body->AddForce({0, 0, 1000}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(body->transform()->position(), stoppedAt);

  body->set_isKinematic(false);
  // An impulse of 4 on a mass of 2 gives 2 m/s, which holds only if the body starts from rest with
  // its mass kept.
  body->AddForce({0, 0, 4}, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().z, 2.0f, 1e-4f) << "the mass survives the round trip";
}

TEST_F(BodiesTest, ForceModesScaleByMassAndStep) {
  // Force and Impulse divide by the mass, Force and Acceleration multiply by the step. A push of
  // 10 thus gives 0.1, 0.2, 5 and 10 m/s in the order listed.
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 10
  } cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    Rigidbody* body = DynamicBox("Body", {0, 0, 0});
    body->set_mass(2.0f);
    body->AddForce({0, 0, 10}, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().z, c.expectedSpeed, 1e-4f) << "mode " << static_cast<int>(c.mode);
    // Removed at once, as the next case puts its body in the same place and the two would push
    // each other apart.
    DestroyImmediate(body->gameObject());
  }
}

TEST_F(BodiesTest, ForwardFollowsYaw) {
  struct Case {
    float yaw;
    Vector3 heading;
  } cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {-90, {-1, 0, 0}}, {180, {0, 0, -1}}, {45, {0.7071f, 0, 0.7071f}}};
  for (const Case& c : cases) {
    Rigidbody* body = DynamicBox("Body", {0, 0, 0});
    body->transform()->set_rotation(Quaternion::Euler(0, c.yaw, 0));
    // The force is given in the body's own axes. At 5 m/s for 10 steps of 0.02 s the body covers 1
    // m, so the distance moved can be compared directly with the unit heading.
    body->AddRelativeForce(Vector3::forward() * 5.0f, ForceMode::VelocityChange);
    Steps(10);
    Vector3 moved = body->transform()->position();
    EXPECT_NEAR(moved.x, c.heading.x, 0.01f) << "yaw " << c.yaw;
    EXPECT_NEAR(moved.z, c.heading.z, 0.01f) << "yaw " << c.yaw;
    EXPECT_NEAR(Vector3::Dot(body->transform()->forward(), c.heading), 1.0f, 1e-3f) << "yaw " << c.yaw;
    DestroyImmediate(body->gameObject());
  }
}

TEST_F(BodiesTest, PositiveSpinTurnsForwardTowardPlusXAndKeepsHeightPitchAndRoll) {
  Rigidbody* body = DynamicBox("Body", {0, 2, 0});
  // Pitch and roll have no counterpart in a planar simulation, so they must survive when the new
  // yaw is written back to the transform.
  body->transform()->set_rotation(Quaternion::Euler(10, 0, 5));
  // Without damping the spin stays at 90 degrees per second, and one second gives a yaw of 90.
  body->set_angularDamping(0.0f);
  body->AddTorque(90.0f, ForceMode::VelocityChange);
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
  Steps(50);  // one second
  Vector3 e = body->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 90.0f, 0.5f);
  EXPECT_NEAR(e.x, 10.0f, 0.05f);
  EXPECT_NEAR(e.z, 5.0f, 0.05f);
  EXPECT_FLOAT_EQ(body->transform()->position().y, 2.0f);
  // The pitch of 10 degrees keeps this below 1: cos 10 is about 0.985.
  EXPECT_GT(body->transform()->forward().x, 0.95f);
}

TEST_F(BodiesTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody* body = DynamicBox("Body", {0, 0, 0}, {0, 0, 1});
  Steps(1);
  // The move is made between steps, and the next step must take it as the body's new place rather
  // than overwrite it. One step at 1 m/s then adds 0.02 to z.
  body->transform()->set_position({20, 1, 0});
  Steps(1);
  Vector3 p = body->transform()->position();
  EXPECT_NEAR(p.x, 20.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.02f, 1e-4f) << "it carried on from the new place at its old speed";
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  RaycastHit hit;
  // The transform alone could be right while the shape stayed behind, so a ray checks that the
  // shape moved as well.
  ASSERT_TRUE(Physics::Raycast({20, 1, -5}, Vector3::forward(), 10.0f, &hit));
  EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(BodiesTest, ColliderJoinsTheNearestBodyAndLeavesWithIt) {
  GameObject* door = StaticBox("Door", {0, 0, 3}, {1, 1, 1});
  auto* collider = door->GetComponent<BoxCollider>();
  Rigidbody* bus = DynamicBox("Bus", {0, 0, 0});
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);

  door->transform()->SetParent(bus->transform());
  Steps(1);
  EXPECT_EQ(collider->attachedRigidbody(), bus) << "reparented under a body, it became its fixture";
  bus->set_velocity({10, 0, 0});
  // One second at 10 m/s brings the bus to x = 10, where the ray is aimed. The door sits 3 ahead
  // of it with a half depth of 0.5, so its far face is at 3.5 and is met before the bus.
  Steps(50);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 10}, Vector3::back(), 20.0f, &hit));
  EXPECT_EQ(hit.collider, collider);
  EXPECT_NEAR(hit.point.z, 3.5f, 0.05f);

  // Disabling the body must hand its colliders back rather than drop them, and enabling it must
  // collect them again.
  bus->set_enabled(false);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(collider->inPhysics()) << "without its body it is static";
  bus->set_enabled(true);
  EXPECT_EQ(collider->attachedRigidbody(), bus);
}

TEST_F(BodiesTest, BadInputIsRefusedWithALogLine) {
  Rigidbody* body = DynamicBox("Body", {1, 0, 1});
  const Vector3 nan{NAN, 0, 0};
  struct Case {
    std::function<void()> act;
    const char* logged;
  } cases[] = {
      {[&] { body->MovePosition(nan); }, "refused a non-finite position"},
      {[&] { body->set_velocity(nan); }, "refused a non-finite velocity"},
      {[&] { body->AddForce({INFINITY, 0, 0}); }, "refused a non-finite force"},
      {[&] { body->set_mass(0.0f); }, "the mass must be positive"},
      {[&] { body->transform()->set_position(nan); }, "refused a non-finite position"},
  };
  for (const Case& c : cases) {
    // Two cases expect the same text about a position, so without clearing, the second would pass
    // on the first one's line.
    log_->Clear();
    c.act();
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
  }
  // A NaN that had slipped through would spread into the position during these steps.
  Steps(3);
  EXPECT_EQ(body->transform()->position(), (Vector3{1, 0, 1}));
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

TEST_F(BodiesTest, EmptyShapesStayOutOfThePhysics) {
  GameObject* flat = StaticBox("Flat", {0, 0, 3}, {4, 1, 0});
  auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
  ball->set_radius(0.0f);
  GameObject* squashed = StaticBox("Squashed", {0, 0, 6}, {4, 1, 1});
  squashed->transform()->set_localScale({1, 1, 0});
  // The scale was changed after the collider had been built, and Refresh makes it work out its
  // shape again.
  squashed->GetComponent<BoxCollider>()->Refresh();
  GameObject* badObject = GameObject::Create("Bad");
  // This box stays solid, so it is placed well away from the path of the mover along x = 0.
  badObject->transform()->set_position({10, 0, 0});
  auto* bad = badObject->AddComponent<BoxCollider>();
  bad->set_size({NAN, 1, 1});

  EXPECT_TRUE(Logged("collider on \"Flat\": the box has no area"));
  EXPECT_TRUE(Logged("collider on \"Ball\": the sphere radius is zero"));
  EXPECT_TRUE(Logged("collider on \"Squashed\": the box has no area"));
  EXPECT_TRUE(Logged("collider on \"Bad\": the box size is not finite"));
  EXPECT_FALSE(flat->GetComponent<BoxCollider>()->inPhysics());
  EXPECT_FALSE(ball->inPhysics());
  EXPECT_FALSE(squashed->GetComponent<BoxCollider>()->inPhysics());
  EXPECT_TRUE(bad->inPhysics()) << "the refused size left the good one in place";

  Rigidbody* mover = DynamicBox("Mover", {0, 0, 0}, {0, 0, 10});
  // 60 steps at 10 m/s make 12 m, enough to run past both flat boxes at z = 3 and z = 6.
  Steps(60);
  EXPECT_GT(mover->transform()->position().z, 6.0f) << "nothing solid was left behind";
}

TEST_F(BodiesTest, SceneChangeDropsTheOldWorldButKeepsSurvivors) {
  StaticBox("OldWall", {0, 0, 5}, {4, 1, 1});
  Rigidbody* survivor = DynamicBox("Survivor", {10, 0, 0}, {0, 0, 5});
  DontDestroyOnLoad(survivor->gameObject());
  Steps(5);
  SceneManager::Register(1, "Next", [](Scene&) {});
  SceneManager::LoadScene(1);
  Frames(1);
  // Read after the frame, since that frame may itself have run fixed steps. From here 10 steps at
  // 5 m/s make 1 m.
  float z = survivor->transform()->position().z;
  Steps(10);
  EXPECT_NEAR(survivor->transform()->position().z - z, 1.0f, 1e-3f) << "it kept its body and its speed";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 10.0f));
  auto& system = World::Get().System<PhysicsSystem>();
  // The new scene has no colliders or bodies, so no physics scene exists for it, and the old one
  // must not be found in its place.
  EXPECT_EQ(system.FindScene(&SceneManager::GetActiveScene()), nullptr);
  EXPECT_FALSE(Logged("Error"));
}

}  // namespace
}  // namespace busway

// Box2D's own step profile is never read, so its clock reads are left out of
// every program that links the physics: a crowded step that takes well over a
// microsecond reports none.
TEST(Box2DProfileTest, TheStepIsNotTimed) {
  b2World world({0.0f, 0.0f});
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  for (int i = 0; i < 400; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Boxes 1 wide stand 0.6 apart in a 20 by 20 grid, so neighbours overlap by 0.4 and the solver
    // has many contacts to work on.
    def.position.Set(static_cast<float>(i % 20) * 0.6f, static_cast<float>(i / 20) * 0.6f);
    world.CreateBody(&def)->CreateFixture(&box, 1.0f);
  }
  for (int i = 0; i < 5; ++i) world.Step(0.02f, 8, 3);
  EXPECT_EQ(world.GetProfile().step, 0.0f);
  EXPECT_EQ(world.GetProfile().solve, 0.0f);
}
