/*
 * Checks by ray casts, Box2D's own fixture list and contact logs that colliders without a
 * rigidbody share one Box2D body, and that changing one of them disturbs neither its neighbour's
 * fixture nor a contact that still holds. The tests build their objects with the shared set-up,
 * run fixed steps so that the physics scene takes them up, and then look. A later move or switch
 * of an object is likewise followed by a step before its effect is checked.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/core/scene.h"
#include "engine/physics/physics_scene.h"
#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::ContactLog;
using testing::PhysicsTest;

class StaticBodyTest : public PhysicsTest {
 protected:
  // The result of FindScene is dereferenced at once, so the physics system must already know the
  // active scene when this is called.
  static PhysicsScene& Plane() {
    return *World::Get().System<PhysicsSystem>().FindScene(&SceneManager::GetActiveScene());
  }
  static int FixturesOnTheStaticBody() {
    int n = 0;
    // Box2D links a body's fixtures in a single list that ends in null, so an empty body gives 0.
    for (b2Fixture* f = Plane().staticBody()->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
  }
  static Collider* HitFrom(Vector3 origin, Vector3 direction) {
    RaycastHit hit;
    // Null stands for a miss within 50 units; `hit` is read only when the ray met something.
    return Physics::Raycast(origin, direction, 50.0f, &hit) ? hit.collider : nullptr;
  }
};

TEST_F(StaticBodyTest, StaticCollidersAreFixturesOfOneBodyInWorldPlaces) {
  // A turned box, a circle off its object's origin and a box under a moved,
  // turned parent: each where its transforms put it, all on one body.
  GameObject* turned = StaticBox("Turned", {10, 0, 0}, {6, 1, 1}, 90.0f);  // now 6 long along z
  GameObject* post = GameObject::Create("Post");
  post->transform()->set_position({-10, 0, 0});
  auto* circle = post->AddComponent<SphereCollider>();
  // The offset puts the circle's middle at z = 3 and its near edge at 2.5, so a ray from z = -5
  // meets it after 7.5. Built at the object's origin it would be met after 4.5.
  circle->set_center({0, 0, 3});
  circle->set_radius(0.5f);
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetPositionAndRotation({0, 0, 20}, Quaternion::Euler(0, 90, 0));
  GameObject* child = StaticBox("Child", {}, {1, 1, 1});
  child->transform()->SetParent(holder->transform(), false);
  // Four along the holder's forward is world (4, 0, 20). The near face is at z = 19.5, which is
  // 9.5 from the ray's start at z = 10, and the ray at x = 2 passes beside the box.
  child->transform()->set_localPosition({0, 0, 4});  // the parent's forward is +x
  Rigidbody* mover = DynamicBox("Mover", {0, 0, -20});
  Steps(1);

  // A body for each static collider would make this 4.
  EXPECT_EQ(Plane().world().GetBodyCount(), 2) << "the static body and the mover";
  EXPECT_EQ(FixturesOnTheStaticBody(), 3);
  EXPECT_EQ(mover->gameObject()->GetComponent<BoxCollider>()->attachedRigidbody(), mover);
  struct Case {
    const char* what;
    Vector3 from, direction;
    GameObject* expected;
    float distance;
  } cases[] = {
      {"turned box, across its long side", {5, 0, 2.5f}, Vector3::right(), turned, 4.5f},
      {"circle at its centre's offset, not its object's origin", {-10, 0, -5}, Vector3::forward(), post, 7.5f},
      {"child placed by its parent's turn", {4, 0, 10}, Vector3::forward(), child, 9.5f},
      {"beside the child", {2, 0, 10}, Vector3::forward(), nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool hits = Physics::Raycast(c.from, c.direction, 50.0f, &hit);
    // A case that expects null wants a miss, and its distance is then not looked at.
    EXPECT_EQ(hits ? hit.collider->gameObject() : nullptr, c.expected) << c.what;
    if (hits) {
      EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
    }
  }
}

TEST_F(StaticBodyTest, SwitchingOneStaticOffOrMovingItRebuildsOnlyItsFixture) {
  GameObject* a = StaticBox("A", {0, 0, 5}, {2, 1, 1});
  GameObject* b = StaticBox("B", {5, 0, 5}, {2, 1, 1});
  Steps(1);
  // Box2D puts a new fixture at the head of the list, so A, created before B, comes second. The
  // assertion below confirms this through the collider kept in the user data.
  b2Fixture* fixtureOfA = Plane().staticBody()->GetFixtureList()->GetNext();
  ASSERT_EQ(reinterpret_cast<Collider*>(fixtureOfA->GetUserData().pointer), a->GetComponent<BoxCollider>());

  b->SetActive(false);
  Steps(1);
  EXPECT_EQ(FixturesOnTheStaticBody(), 1);
  EXPECT_EQ(HitFrom({5, 0, 0}, Vector3::forward()), nullptr);
  b->SetActive(true);
  // Switched on and moved before the same step, B must come back at z = 15 straight away, with its
  // near face at 14.5.
  b->transform()->Translate({0, 0, 10});
  Steps(1);
  EXPECT_EQ(FixturesOnTheStaticBody(), 2);
  EXPECT_EQ(Plane().staticBody()->GetFixtureList()->GetNext(), fixtureOfA) << "A's fixture was left alone";
  EXPECT_EQ(HitFrom({5, 0, 0}, Vector3::forward()), b->GetComponent<BoxCollider>());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, Vector3::forward(), 50.0f, &hit));
  EXPECT_NEAR(hit.distance, 14.5f, 0.02f);
  EXPECT_EQ(HitFrom({0, 0, 0}, Vector3::forward()), a->GetComponent<BoxCollider>());
}

TEST_F(StaticBodyTest, AMovedStaticKeepsItsContactsUntilTheyReallyEnd) {
  // A body at rest inside a trigger, and one pressed against a wall: the
  // static is moved (its fixture rebuilt) while they still touch, then away.
  struct Case {
    const char* what;
    bool trigger;
  } cases[] = {{"trigger", true}, {"wall", false}};
  for (const Case& c : cases) {
    Rigidbody* parked = DynamicBox("Parked", {0, 0, 0});
    auto* parkedLog = parked->gameObject()->AddComponent<ContactLog>();
    // The wall's near face just touches the box's far one.
    GameObject* zone = c.trigger ? StaticBox("Zone", {0, 0, 0}, {3, 1, 3}, 0.0f, true)
                                 : StaticBox("Zone", {0, 0, 1.0f}, {3, 1, 1});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Steps(2);
    // A trigger reports through enters and a solid wall through collisions, so the count to look
    // at depends on the case.
    const int touches = c.trigger ? parkedLog->enters : parkedLog->collisions;
    ASSERT_EQ(touches, 1) << c.what;

    for (int i = 0; i < 5; ++i) {
      // The five moves add up to 0.05 along x, which slides the wall along the touching face
      // without opening a gap. Box2D drops a fixture's contacts when the fixture is destroyed, so
      // a rebuild that did not account for this would report a new touch at each move.
      zone->transform()->Translate({0.01f, 0, 0});
      Steps(1);
    }
    EXPECT_EQ(parkedLog->enters + parkedLog->collisions, 1) << c.what << ": moved while touching";
    EXPECT_EQ(zoneLog->enters + zoneLog->collisions, 1) << c.what;
    EXPECT_EQ(parkedLog->exits, 0) << c.what;

    zone->transform()->Translate({0, 0, 30});
    Steps(1);
    // The log counts exits of triggers only, so the wall case stays at 0 even though its contact
    // has ended.
    EXPECT_EQ(parkedLog->exits, c.trigger ? 1 : 0) << c.what << ": moved away";
    EXPECT_EQ(zoneLog->exits, c.trigger ? 1 : 0) << c.what;
    zone->transform()->Translate({0, 0, -30});
    Steps(2);
    EXPECT_EQ(parkedLog->enters + parkedLog->collisions, 2) << c.what << ": back again";
    EXPECT_EQ(zoneLog->enters + zoneLog->collisions, 2) << c.what;
    // Both go before the next case, which puts its own pair in the same place.
    DestroyImmediate(zone);
    DestroyImmediate(parked->gameObject());
  }
}

}  // namespace
}  // namespace busway
