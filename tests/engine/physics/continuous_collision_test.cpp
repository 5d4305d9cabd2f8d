#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/physics/continuous_collision.h"
#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::PhysicsTest;

constexpr float kStep = 0.02f;

struct Case {
  const char* what;
  float wallThickness;
  float wallX;  // the wall's middle; the body sits at the origin, 1 x 1
  bool sensor;
  b2Vec2 velocity;
  float spin;
  bool bullet;
  bool expected;
};

// The body (1 x 1 at the origin) and the wall's near face are `wallX - 0.5 -
// thickness / 2` apart: what the step can sink into the wall is its reach
// (speed x 0.02 s) less that gap.
TEST(ContinuousCollisionTest, OnlyWhereAStepCanSinkARealShareIntoAThinStatic) {
  const Case cases[] = {
      {"slow beside a thick wall", 0.6f, 1.0f, false, {5, 0}, 0, false, false},
      {"slow beside a thin rod", 0.2f, 1.0f, false, {3, 0}, 0, false, false},
      {"fast toward a thin wall", 0.2f, 1.0f, false, {30, 0}, 0, false, true},
      {"fast toward a thin wall it only reaches", 0.2f, 1.0f, false, {20, 0}, 0, false, false},
      {"fast toward a thin wall it touches", 0.2f, 0.6f, false, {10, 0}, 0, false, true},
      {"fast, but the thick wall takes it", 0.6f, 1.0f, false, {10, 0}, 0, false, false},
      {"fast, the thin wall out of reach", 0.2f, 8.0f, false, {20, 0}, 0, false, false},
      {"fast toward a thin sensor", 0.2f, 1.0f, true, {20, 0}, 0, false, false},
      {"spinning in place by a thin wall", 0.2f, 0.75f, false, {0, 0}, 20, false, true},
      {"a bullet at rest", 0.6f, 1.0f, false, {0, 0}, 0, true, true},
  };
  for (const Case& c : cases) {
    b2World world({0, 0});
    b2BodyDef staticDef;
    b2Body* ground = world.CreateBody(&staticDef);
    b2PolygonShape wall;
    wall.SetAsBox(c.wallThickness * 0.5f, 3.0f, {c.wallX, 0}, 0.0f);
    b2FixtureDef wallDef;
    wallDef.shape = &wall;
    wallDef.isSensor = c.sensor;
    ground->CreateFixture(&wallDef);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.linearVelocity = c.velocity;
    def.angularVelocity = c.spin;
    def.bullet = c.bullet;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    EXPECT_EQ(ContinuousCollision().Needed(world, kStep), c.expected) << c.what;
  }
}

TEST(ContinuousCollisionTest, AwakeKinematicBodyKeepsItOn) {
  b2World world({0, 0});
  b2BodyDef def;
  def.type = b2_kinematicBody;
  b2Body* platform = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  platform->CreateFixture(&box, 1.0f);
  ContinuousCollision continuous;
  EXPECT_TRUE(continuous.Needed(world, kStep));
  platform->SetAwake(false);
  EXPECT_FALSE(continuous.Needed(world, kStep));
}

TEST(ContinuousCollisionTest, ThicknessIsTheNarrowestWidthAtAnyAngle) {
  b2PolygonShape wall;
  wall.SetAsBox(0.3f, 4.0f, {7, -2}, 0.7f);
  EXPECT_NEAR(ShapeThickness(wall), 0.6f + 2 * b2_polygonRadius, 1e-5f);
  b2CircleShape rod;
  rod.m_radius = 0.1f;
  EXPECT_NEAR(ShapeThickness(rod), 0.2f, 1e-6f);
}

// A wall turned 45 degrees (along y = -x) has a box far wider than itself:
// only its faces tell whether it reaches into a box beside it.
TEST(ContinuousCollisionTest, ShapeReachesByItsFacesNotItsBox) {
  b2World world({0, 0});
  b2BodyDef def;
  b2Body* ground = world.CreateBody(&def);
  b2PolygonShape wall;
  wall.SetAsBox(0.3f, 5.0f, {0, 0}, b2_pi / 4);
  b2FixtureDef wallDef;
  wallDef.shape = &wall;
  b2Fixture* turned = ground->CreateFixture(&wallDef);
  b2CircleShape rod;
  rod.m_radius = 0.5f;
  rod.m_p = {10, 0};
  wallDef.shape = &rod;
  b2Fixture* round = ground->CreateFixture(&wallDef);
  auto box = [](float x0, float y0, float x1, float y1) {
    b2AABB b;
    b.lowerBound = {x0, y0};
    b.upperBound = {x1, y1};
    return b;
  };
  const struct {
    const char* what;
    const b2Fixture* fixture;
    b2AABB box;
    bool expected;
  } cases[] = {
      {"across the wall", turned, box(-0.5f, -0.5f, 0.5f, 0.5f), true},
      {"in the wall's box, clear of its faces", turned, box(2.0f, 2.0f, 3.0f, 3.0f), false},
      {"in the wall's box, on its line", turned, box(2.0f, -3.0f, 3.0f, -2.0f), true},
      {"outside the wall's box", turned, box(5.0f, 5.0f, 6.0f, 6.0f), false},
      {"touching the circle", round, box(10.4f, -1.0f, 11.0f, 1.0f), true},
      {"by the circle's box corner, clear of it", round, box(10.4f, 0.4f, 11.0f, 1.0f), false},
  };
  b2Transform plain;
  plain.SetIdentity();
  for (const auto& c : cases) EXPECT_EQ(ShapeReaches(*c.fixture, plain, c.box), c.expected) << c.what;
  // In a frame turned along the wall the same wall is a plain upright box.
  const b2Transform along({0, 0}, b2Rot(b2_pi / 4));
  EXPECT_TRUE(ShapeReaches(*turned, along, box(0.2f, 3.0f, 1.0f, 4.0f))) << "touching its face in its own frame";
  EXPECT_FALSE(ShapeReaches(*turned, along, box(0.4f, 3.0f, 1.0f, 4.0f))) << "clear of its face in its own frame";
}

// A bus turned along a bend has a world box far wider than itself: a rod by
// that box's corner is metres from the bus, and no step of it needs the pass.
TEST(ContinuousCollisionTest, ATurnedBodyIsMeasuredByItsOwnShape) {
  b2World world({0, 0});
  b2BodyDef staticDef;
  b2Body* ground = world.CreateBody(&staticDef);
  b2CircleShape rod;
  rod.m_radius = 0.1f;
  rod.m_p = {4.0f, -4.0f};  // inside the turned bus's world box, 4.4 m from its side
  ground->CreateFixture(&rod, 0.0f);
  for (float angle : {b2_pi / 4, 0.0f}) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.angle = angle;
    def.position = angle == 0.0f ? b2Vec2{4.0f, -2.6f} : b2Vec2{0, 0};  // unturned: 5 cm from the rod
    def.linearVelocity = {10, 10};
    b2Body* bus = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(6.0f, 1.25f);
    bus->CreateFixture(&box, 1.0f);
    EXPECT_EQ(ContinuousCollision().Needed(world, kStep), angle == 0.0f) << "turned " << angle;
    world.DestroyBody(bus);
  }
}

class FastBodyTest : public PhysicsTest {};

// 100 m/s is 2 m a step against a wall a twentieth of that: only the
// time-of-impact pass stops it; a slow one is stopped by the plain contact. A
// wall that appears in front of a body already on its way counts as well. Each
// in a world of its own, so that no other body's need turns the pass on.
TEST_F(FastBodyTest, NeverPassesThroughAThinWall) {
  const struct {
    const char* what;
    float speed, wallX;
    bool wallLater;  // placed once the body is a step on its way
  } cases[] = {{"fast", 100.0f, 3.0f, false},
               {"slow", 3.0f, 3.0f, false},
               {"fast, wall added on the way", 75.0f, 2.6f, true}};
  for (const auto& c : cases) {
    EmptyScene();
    Frames(1);  // the last case's objects gone
    auto wall = [&c] { StaticBox("Wall", {c.wallX, 0, 0}, {0.1f, 1, 6}); };
    if (!c.wallLater) wall();
    Rigidbody* body = DynamicBox("Box", {0, 0, 0}, {c.speed, 0, 0});
    while (c.wallLater && body->transform()->position().x < 1.0f) Steps(1);
    if (c.wallLater) wall();
    Steps(100);
    EXPECT_LT(body->transform()->position().x, c.wallX - 0.5f) << c.what;
  }
}

}  // namespace
}  // namespace busway
