#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::ContactLog;
using testing::PhysicsTest;

class SyncTest : public PhysicsTest {
 protected:
  // Distance along +z from (x, 0, 0) to the first collider, or -1.
  static float ReachAlongZ(float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, Vector3::forward(), 50.0f, &hit) ? hit.distance : -1.0f;
  }
};

TEST_F(SyncTest, StaticColliderFollowsEveryMoveOfItsChain) {
  // A 4 x 1 wall whose near face starts 4.5 ahead; each case moves it 10 further.
  struct Case {
    const char* what;
    std::function<void(GameObject* wall, GameObject* holder, GameObject* root)> move;
  } cases[] = {
      {"own position", [](GameObject* w, GameObject*, GameObject*) { w->transform()->Translate({0, 0, 10}); }},
      {"parent position", [](GameObject*, GameObject* h, GameObject*) { h->transform()->Translate({0, 0, 10}); }},
      {"grandparent position", [](GameObject*, GameObject*, GameObject* r) { r->transform()->Translate({0, 0, 10}); }},
      {"own rotation about the wall's far end",
       [](GameObject* w, GameObject*, GameObject*) {
         w->transform()->set_position({0, 0, 15});
         w->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
       }},
      // Same depth, and the new root's version is one below the old one's: a
      // plain sum of the versions along the chain would not change.
      {"parent moved under a fresh root",
       [](GameObject*, GameObject* h, GameObject*) {
         GameObject* fresh = GameObject::Create("Fresh");
         h->transform()->SetParent(fresh->transform(), false);
       }},
  };
  for (const Case& c : cases) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->set_position({0, 0, -10});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(root->transform(), false);
    holder->transform()->set_localPosition({0, 0, 5});
    GameObject* wall = StaticBox("Wall", {}, {4, 1, 1});
    wall->transform()->SetParent(holder->transform(), false);
    wall->transform()->set_localPosition({0, 0, 10});
    Steps(1);
    ASSERT_NEAR(ReachAlongZ(0), 4.5f, 0.02f) << c.what;

    c.move(wall, holder, root);
    Steps(1);
    EXPECT_NEAR(ReachAlongZ(0), 14.5f, 0.02f) << c.what;
    // Whatever the chain is now, a move of its root is followed too.
    wall->transform()->root()->Translate({0, 0, 10});
    Steps(1);
    EXPECT_NEAR(ReachAlongZ(0), 24.5f, 0.02f) << c.what << ", then its root moved";
    DestroyImmediate(root);
    if (GameObject* fresh = GameObject::Find("Fresh")) DestroyImmediate(fresh);
  }
}

TEST_F(SyncTest, AStaticTurnedInPlaceMovesOnlyWhenItsShapeDoes) {
  // A body asleep against a post: turning a round post about its middle
  // changes nothing it could feel, so it sleeps on; a square post turned, or
  // a round one moved, is a new obstacle and wakes it.
  struct Case {
    const char* what;
    bool round;
    Vector3 move;
    bool wakes;
  } cases[] = {
      {"round post turned", true, {}, false},
      {"square post turned", false, {}, true},
      {"round post moved and turned", true, {0.2f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Rigidbody* parked = DynamicBox("Parked", {0, 0, 0});
    GameObject* post = GameObject::Create("Post");
    post->transform()->set_position({0, 0, 1.1f});
    if (c.round) {
      post->AddComponent<SphereCollider>()->set_radius(0.6f);
    } else {
      post->AddComponent<BoxCollider>()->set_size({1.2f, 1, 1.2f});
    }
    Steps(90);
    ASSERT_TRUE(parked->IsSleeping()) << c.what;
    post->transform()->Translate(c.move, Space::World);
    post->transform()->Rotate({0, 30, 0});
    Steps(1);
    EXPECT_EQ(!parked->IsSleeping(), c.wakes) << c.what;
    DestroyImmediate(post);
    DestroyImmediate(parked->gameObject());
  }
}

TEST_F(SyncTest, FootprintFollowsAChangeOfScale) {
  // A 1 x 1 box 5 ahead, scaled 4 times across: a ray at x = 1.5 meets it only then.
  struct Case {
    const char* what;
    bool onBody;
    bool scaleParent;
  } cases[] = {
      {"static, own scale", false, false},
      {"static, parent's scale", false, true},
      {"on a body, own scale", true, false},
      {"on a body's child, the body's scale", true, true},
  };
  for (const Case& c : cases) {
    GameObject* top = GameObject::Create("Top");
    top->transform()->set_position({0, 0, 5});
    GameObject* box = top;
    if (c.scaleParent) {
      box = GameObject::Create("Box");
      box->transform()->SetParent(top->transform(), false);
    }
    box->AddComponent<BoxCollider>();
    if (c.onBody) top->AddComponent<Rigidbody>()->set_isKinematic(true);
    Steps(1);
    ASSERT_LT(ReachAlongZ(1.5f), 0.0f) << c.what;

    top->transform()->set_localScale({4, 1, 1});
    Steps(1);
    EXPECT_NEAR(ReachAlongZ(1.5f), 4.5f, 0.02f) << c.what;
    EXPECT_NEAR(ReachAlongZ(-1.9f), 4.5f, 0.02f) << c.what;
    EXPECT_LT(ReachAlongZ(2.1f), 0.0f) << c.what;
    DestroyImmediate(top);
  }
}

TEST_F(SyncTest, ColliderFollowsItsPlaceOnTheBodyAndIsRebuiltOnlyWhenItMoves) {
  GameObject* bus = GameObject::Create("Bus");
  auto* body = bus->AddComponent<Rigidbody>();  // dynamic: a kinematic one never meets a static trigger
  GameObject* bumper = GameObject::Create("Bumper");
  bumper->transform()->SetParent(bus->transform(), false);
  bumper->AddComponent<BoxCollider>()->set_size({2, 1, 1});
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {10, 1, 20}, 0.0f, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Steps(2);
  ASSERT_EQ(zoneLog->enters, 1);

  bumper->transform()->set_localPosition({0, 0, 3});
  bumper->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, Vector3::back(), 30.0f, &hit, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, bumper->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.z, 4.0f, 0.02f) << "turned a quarter, its 2 m side lies along z";
  EXPECT_EQ(hit.rigidbody(), body) << "still a fixture of the body";

  // Game code that writes the same place every frame (an animation holding
  // still) must not restart the contacts.
  int enters = zoneLog->enters, exits = zoneLog->exits;
  for (int i = 0; i < 10; ++i) {
    bumper->transform()->set_localPosition({0, 0, 3});
    bus->transform()->set_position(bus->transform()->position());
    Steps(1);
  }
  EXPECT_EQ(zoneLog->enters, enters);
  EXPECT_EQ(zoneLog->exits, exits);
}

TEST_F(SyncTest, ColliderBelowAReparentedAncestorJoinsOrLeavesTheBody) {
  Rigidbody* bus = DynamicBox("Bus", {0, 0, 0});
  GameObject* rack = GameObject::Create("Rack");
  GameObject* crate = StaticBox("Crate", {0, 0, 3}, {1, 1, 1});
  crate->transform()->SetParent(rack->transform());
  Steps(1);
  ASSERT_NEAR(bus->centerOfMass().z, 0.0f, 1e-4f);

  // The mass centre tells a fixture of the body from a static collider that
  // merely follows the transforms.
  rack->transform()->SetParent(bus->transform());
  Steps(1);
  EXPECT_NEAR(bus->centerOfMass().z, 1.5f, 1e-3f) << "its grandparent is now the body: a second unit box";

  rack->transform()->SetParent(nullptr);
  Steps(1);
  EXPECT_NEAR(bus->centerOfMass().z, 0.0f, 1e-4f) << "the body is no longer above it";
  EXPECT_TRUE(crate->GetComponent<BoxCollider>()->inPhysics());
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(SyncTest, MovesWaitingForTheStepSurviveDisableEnableAndDestroy) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 1, 1});
  wall->transform()->SetParent(holder->transform());
  GameObject* doomed = StaticBox("Doomed", {10, 0, 5}, {1, 1, 1});
  doomed->transform()->SetParent(holder->transform());
  Steps(1);
  ASSERT_NEAR(ReachAlongZ(0), 4.5f, 0.02f);

  // Both wait for the step when one is destroyed and the other leaves and comes back.
  holder->transform()->Translate({0, 0, 10});
  DestroyImmediate(doomed);
  auto* box = wall->GetComponent<BoxCollider>();
  box->set_enabled(false);
  box->set_enabled(true);
  Steps(1);
  EXPECT_NEAR(ReachAlongZ(0), 14.5f, 0.02f);

  // Still watched after coming back: a later move of its parent is followed too.
  holder->transform()->Translate({0, 0, 10});
  Steps(1);
  EXPECT_NEAR(ReachAlongZ(0), 24.5f, 0.02f);
  EXPECT_NEAR(ReachAlongZ(10), -1.0f, 0.02f) << "the destroyed collider is gone";

  // Taken out from under its parent, which goes before the step sees the move.
  wall->transform()->SetParent(nullptr);
  DestroyImmediate(holder);
  wall->transform()->Translate({0, 0, -10});
  Steps(1);
  EXPECT_NEAR(ReachAlongZ(0), 14.5f, 0.02f);
}

// Steps in which no transform anywhere changed pull no body at all; the first
// touch after them, of whatever kind, must still be taken up.
TEST_F(SyncTest, ABodyLeftAloneForLongTakesUpTheNextTouchOfItsTransforms) {
  GameObject* rack = GameObject::Create("Rack");
  Rigidbody* crate = DynamicBox("Crate", {0, 0, 5});
  crate->transform()->SetParent(rack->transform());
  GameObject* lid = GameObject::Create("Lid");
  lid->transform()->SetParent(crate->transform(), false);
  lid->AddComponent<BoxCollider>()->set_size({1, 1, 1});
  Steps(100);
  ASSERT_TRUE(crate->IsSleeping());
  auto reach = [] { return ReachAlongZ(0); };
  ASSERT_NEAR(reach(), 4.5f, 0.02f);

  struct Touch {
    const char* what;
    std::function<void()> touch;
    float reach;
  } touches[] = {
      {"its own transform", [&] { crate->transform()->set_position({0, 0, 8}); }, 7.5f},
      {"an ancestor", [&] { rack->transform()->Translate({0, 0, 2}); }, 9.5f},
      {"a collider below it", [&] { lid->transform()->set_localPosition({0, 0, -3}); }, 6.5f},
      {"a new parent", [&] { crate->transform()->SetParent(nullptr, false); }, 4.5f},
  };
  for (const Touch& t : touches) {
    SCOPED_TRACE(t.what);
    Steps(20);  // quiet again
    t.touch();
    Steps(1);
    EXPECT_NEAR(reach(), t.reach, 0.02f);
  }

  // A body that joins after quiet steps stands where its transform says.
  Steps(20);
  Rigidbody* late = DynamicBox("Late", {3, 0, 2});
  Steps(1);
  EXPECT_NEAR(ReachAlongZ(3), 1.5f, 0.02f);
  EXPECT_NEAR(late->transform()->position().z, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace busway
