/*
 * Checks raycasts, sphere overlaps and collider bounds against boxes whose faces are easy to work
 * out: centre minus or plus half the size. Rays run in the plane of x and z and ignore the height
 * of a shape, while sphere overlaps also compare heights. No test runs a physics step, so the
 * queries must already see colliders as they were just built, moved or refreshed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::PhysicsTest;

class QueriesTest : public PhysicsTest {};

// Sorted so that the comparisons don't depend on the order in which a query returns its hits.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->gameObject()->name());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(QueriesTest, RaycastFindsTheNearestWantedCollider) {
  GameObject* gate = StaticBox("Gate", {0, 0, 3}, {4, 1, 1}, 0.0f, true);
  StaticBox("Near", {0, 0, 6}, {4, 1, 1});
  StaticBox("Far", {0, 0, 9}, {4, 1, 1});
  // Its near face is at 4.25, between the gate and "Near", so it is the first solid hit whenever
  // layer 8 is let through.
  GameObject* hidden = StaticBox("OtherLayer", {0, 0, 4.5f}, {4, 1, 0.5f});
  hidden->set_layer(8);

  RaycastHit hit;
  // With y dropped, the direction (0, 5, 2) is plain +z, and the gate's face at 3 - 0.5 gives 2.5.
  // The mask takes all layers but 8.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 5, 2}, 20.0f, &hit, ~(1 << 8)));
  EXPECT_EQ(hit.gameObject(), gate) << "triggers are hit unless asked otherwise; y of the direction is dropped";
  EXPECT_NEAR(hit.distance, 2.5f, 0.02f);
  EXPECT_NEAR(hit.point.z, 2.5f, 0.02f);
  EXPECT_FLOAT_EQ(hit.point.y, 1.0f);
  EXPECT_LT(hit.normal.z, -0.99f);

  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 20.0f, &hit, ~(1 << 8), QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 20.0f, &hit, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "OtherLayer");
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::forward(), 2.0f)) << "out of reach";
  // The ray starts at the centre of "Near", so the next face it can meet is that of "Far" at 8.5.
  ASSERT_TRUE(Physics::Raycast({0, 1, 6}, Vector3::forward(), 20.0f, &hit, ~(1 << 8)));
  EXPECT_EQ(hit.gameObject()->name(), "Far") << "a ray starting inside a shape passes out of it";
}

TEST_F(QueriesTest, RaycastRefusesDegenerateRays) {
  StaticBox("Wall", {0, 0, 3}, {4, 1, 1});
  // Straight up leaves nothing once y is dropped, so the ray has no direction in the plane.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::up(), 10.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), -1.0f));
  EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, Vector3::forward(), 10.0f));
  // An infinite length is a valid request, unlike a negative one or a NaN origin.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), Mathf::Infinity));
}

TEST_F(QueriesTest, StaticFootprintFollowsYawAndScale) {
  // Ten long and thin, turned 90 degrees: a wall across +x at x = 3.
  GameObject* wall = StaticBox("Wall", {3, 0, 0}, {5, 1, 0.2f}, 90.0f);
  // The scale works along the box's own x, before the turn: 5 * 2 = 10 long, which the yaw lays
  // along z. The thickness of 0.2 then faces the ray, with its near side at 3 - 0.1 = 2.9.
  wall->transform()->set_localScale({2, 1, 1});
  wall->GetComponent<BoxCollider>()->Refresh();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f, &hit));
  EXPECT_NEAR(hit.distance, 2.9f, 0.02f);
  EXPECT_TRUE(Physics::Raycast({0, 0, 4.5f}, Vector3::right(), 10.0f)) << "it reaches z = +/-5";
  EXPECT_FALSE(Physics::Raycast({0, 0, 5.5f}, Vector3::right(), 10.0f));

  Bounds b = wall->GetComponent<BoxCollider>()->bounds();
  // The bounds are those of the turned box, so the thin side is now x and the long one z.
  EXPECT_NEAR(b.extents.x, 0.1f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 5.0f, 1e-4f);
  EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
}

TEST_F(QueriesTest, OverlapSphereMeetsShapesInThePlaneAndInHeight) {
  StaticBox("Touching", {0, 0, 2.4f}, {1, 1, 1});  // near face at 1.9
  // The nearest corner is at (1.5, 1.5), about 2.12 from the origin and so outside the radius of
  // 2.
  StaticBox("Corner", {2, 0, 2}, {1, 1, 1});  // its AABB meets the sphere's, its corner does not
  StaticBox("Above", {0, 10, 0}, {1, 1, 1});
  StaticBox("Beyond", {0, 0, 3}, {1, 1, 1});
  auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
  ball->set_isTrigger(true);
  ball->transform()->set_position({-1.5f, 0, 0});

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), (std::vector<std::string>{"Ball", "Touching"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f, kAllLayers, QueryTriggers::Ignore)),
            std::vector<std::string>{"Touching"});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 9, 0}, 0.6f)), std::vector<std::string>{"Above"})
      << "the sphere reaches down to the box's top at 10.5 - 1";
  // "Above" spans 9.5 to 10.5 in height. This sphere ends at 9.0, while the one before, at 9 with
  // radius 0.6, gets to 9.6.
  EXPECT_TRUE(Physics::OverlapSphere({0, 8, 0}, 1.0f).empty());

  Collider* buffer[1];
  // Two colliders match, but the result counts only what fits into the buffer.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer, 1), 1);
}

TEST_F(QueriesTest, SphereBoundsScaleByTheLargestAxis) {
  auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
  ball->set_radius(0.5f);
  ball->set_center({0, 1, 0});
  ball->transform()->set_localScale({1, 3, 2});
  ball->transform()->set_position({4, 0, 0});
  // A sphere can't be stretched, so the largest scale, 3, applies to the radius on every axis: 0.5
  // * 3 = 1.5, even along x. The centre is scaled by its own axis, 1 * 3 = 3.
  Bounds b = ball->bounds();
  EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace busway
