/*
 * Checks which components hear about a contact, how often, and what a hook may do to the world. In
 * most tests a unit box runs along +z at 10 m/s towards a box at z = 5, and ContactLog components
 * count the hooks and keep what they were told. Solid boxes meet when the mover's centre is near z
 * = 4, about 20 fixed steps in, so the usual 60 steps leave ample time. A trigger lets the mover
 * through, so the same run gives an enter and an exit. Later tests destroy or deactivate objects
 * from within the hooks.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace busway {
namespace {
using testing::ContactLog;
using testing::PhysicsTest;

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, CollisionReachesEveryComponentOfBothSidesOnce) {
  // A vehicle-like body: the Rigidbody on the root, the collider on a child.
  GameObject* bus = GameObject::Create("Bus");
  auto* rb = bus->AddComponent<Rigidbody>();
  auto* busLog = bus->AddComponent<ContactLog>();
  GameObject* shell = GameObject::Create("Shell");
  // The collider on the child joins the body on the root, so the root and the child must each hear
  // of the contact, and only once.
  shell->transform()->SetParent(bus->transform());
  shell->AddComponent<BoxCollider>();
  auto* shellLog = shell->AddComponent<ContactLog>();
  rb->set_velocity({0, 0, 10});

  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 1, 1});
  wall->set_tag("Hurdle");
  auto* wallLog = wall->AddComponent<ContactLog>();
  Steps(60);

  EXPECT_EQ(busLog->collisions, 1);
  EXPECT_EQ(shellLog->collisions, 1);
  EXPECT_EQ(wallLog->collisions, 1);
  EXPECT_EQ(busLog->otherTags, std::vector<std::string>{"Hurdle"});
  EXPECT_EQ(busLog->last.gameObject()->GetComponent<ContactLog>(), wallLog);
  // The other side is named by the object that holds the collider, not by the root with the body.
  // The body itself is reached through rigidbody().
  EXPECT_EQ(wallLog->lastOtherName, "Shell");
  EXPECT_EQ(wallLog->last.rigidbody(), rb);
  // Seen from the bus: pushed back along -z, the wall closing in at 10 m/s.
  const ContactPoint& p = busLog->last.GetContact(0);
  EXPECT_NEAR(p.point.z, 4.5f, 0.05f);
  EXPECT_LT(p.normal.z, -0.99f);
  EXPECT_NEAR(busLog->last.relativeVelocity.z, -10.0f, 0.5f);
  // The same contact seen from the wall, so the sign is turned round.
  EXPECT_NEAR(wallLog->last.relativeVelocity.z, 10.0f, 0.5f);
  // The wall's near face is at 4.5 and the bus is 0.5 deep from its centre, so it rests at about
  // 4.0. The other 0.1 is slack.
  EXPECT_LT(bus->transform()->position().z, 4.1f) << "the wall must stop the bus";
}

TEST_F(ContactsTest, HooksRunAfterTheStepSoTheyMayChangeTheWorld) {
  Rigidbody* mover = DynamicBox("Mover", {0, 0, 0}, {0, 0, 10});
  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 1, 1});
  // Filled in by the hook, so a null after the run means that the hook was not called.
  GameObject* spawned = nullptr;
  wall->AddComponent<ContactLog>()->onCollision = [&](const Collision&) {
    // Box2D refuses new bodies while it steps; here it must accept them.
    spawned = StaticBox("Debris", {20, 0, 0}, {1, 1, 1});
  };
  Steps(60);
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(spawned->GetComponent<BoxCollider>()->inPhysics());
  EXPECT_TRUE(mover->alive());
}

TEST_F(ContactsTest, TriggerReportsOneEnterAndOneExitWithoutPushing) {
  Rigidbody* mover = DynamicBox("Mover", {0, 0, 0}, {0, 0, 10});
  auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
  GameObject* finish = StaticBox("Finish", {0, 0, 5}, {4, 1, 1}, 0.0f, true);
  finish->set_tag("FinishLine");
  auto* finishLog = finish->AddComponent<ContactLog>();
  Steps(60);

  EXPECT_EQ(moverLog->enters, 1);
  EXPECT_EQ(moverLog->exits, 1);
  EXPECT_EQ(moverLog->otherTags, std::vector<std::string>{"FinishLine"});
  EXPECT_EQ(finishLog->enters, 1);
  EXPECT_EQ(finishLog->exits, 1);
  EXPECT_EQ(moverLog->collisions + finishLog->collisions, 0);
  EXPECT_NEAR(mover->velocity().z, 10.0f, 1e-3f);
  // The trigger ends at z = 5.5 and the mover's back leaves it at a centre of 6. Unhindered, the
  // mover gets to about 12.
  EXPECT_GT(mover->transform()->position().z, 7.0f);
}

TEST_F(ContactsTest, DeactivatedTriggerEndsAndASleepingBodyFeelsItReturn) {
  Rigidbody* parked = DynamicBox("Parked", {0, 0, 0});
  auto* parkedLog = parked->gameObject()->AddComponent<ContactLog>();
  // The zone covers the parked body from the start, so the enter comes without any movement.
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {3, 1, 3}, 0.0f, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Steps(2);
  ASSERT_EQ(parkedLog->enters, 1);

  zone->SetActive(false);
  Steps(1);
  EXPECT_EQ(parkedLog->exits, 1) << "a trigger that goes away ends its contacts";
  EXPECT_EQ(zoneLog->exits, 0) << "an inactive object gets no hooks";

  Steps(60);
  // The body has to be asleep for this check: Box2D does not update contacts between a static and
  // a sleeping body, so a returning zone could go unnoticed unless the body is woken.
  ASSERT_TRUE(parked->IsSleeping());
  zone->SetActive(true);
  Steps(2);
  EXPECT_EQ(parkedLog->enters, 2);
  // The counters run on, so 2 means one more enter since the zone came back.
  EXPECT_EQ(zoneLog->enters, 2);
}

TEST_F(ContactsTest, DestroyingTheOtherSideInsideTheHookIsSafe) {
  Rigidbody* mover = DynamicBox("Mover", {0, 0, 0}, {0, 0, 10});
  GameObject* wall = StaticBox("Wall", {0, 0, 5}, {4, 1, 1});
  auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
  auto* wallLog = wall->AddComponent<ContactLog>();
  // Whichever side hears first destroys the other one on the spot.
  moverLog->onCollision = [](const Collision& c) { DestroyImmediate(c.gameObject()); };
  int wallHeard = 0;
  wallLog->onCollision = [&](const Collision& c) {
    ++wallHeard;
    DestroyImmediate(c.gameObject());
  };
  // A Ref turns false once its object is destroyed, whereas the raw pointers would dangle for the
  // side that is gone.
  Ref<GameObject> moverRef(mover->gameObject()), wallRef(wall);
  Steps(60);
  EXPECT_NE(static_cast<bool>(moverRef), static_cast<bool>(wallRef)) << "exactly one side survives";
  if (moverRef) {
    // If the mover survived, it heard first and destroyed the wall, whose pending hook must then
    // be dropped.
    EXPECT_EQ(wallHeard, 0);
    // At x = 1.5 the ray passes beside the mover, which reaches only to 0.5, but would hit the
    // wall, which reaches to 2.
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 10}, Vector3::back(), 10.0f)) << "the wall's body went with it";
  }
}

TEST_F(ContactsTest, DeactivatingTheOtherSideInsideATriggerHookIsSafe) {
  Rigidbody* arrow = DynamicBox("Arrow", {0, 0, 0}, {0, 0, 10});
  arrow->gameObject()->set_tag("Arrow");
  GameObject* hider = StaticBox("Hider", {0, 0, 5}, {4, 1, 1}, 0.0f, true);
  auto* hiderLog = hider->AddComponent<ContactLog>();
  // The arrow goes inactive while its enter is being reported. The hider stays active, so it must
  // still hear the exit that follows.
  hiderLog->onEnter = [](Collider& other) { other.gameObject()->SetActive(false); };
  Steps(60);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  EXPECT_EQ(hiderLog->enters, 1);
  EXPECT_EQ(hiderLog->exits, 1) << "the arrow's body left with it";
  EXPECT_FALSE(Logged("Error"));
}

}  // namespace
}  // namespace busway
