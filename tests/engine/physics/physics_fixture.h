#pragma once
// Shared set-up for the physics tests: an empty loaded scene, builders for
// bodies and colliders, and a component that keeps the contacts it receives.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

struct ContactLog : Component {
  int collisions = 0, enters = 0, exits = 0;
  std::vector<std::string> otherTags;  // of every contact, in order
  Collision last;
  std::string lastOtherName;
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onEnter;

  void OnCollisionEnter(const Collision& c) override {
    ++collisions;
    last = c;
    lastOtherName = c.gameObject()->name();
    otherTags.push_back(c.gameObject()->tag());
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    otherTags.push_back(other.gameObject()->tag());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }

  static GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, float yaw = 0.0f,
                               bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    auto* box = o->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    return o;
  }

  // A 1 x 1 x 1 dynamic box.
  static Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 velocity = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform()->set_position(position);
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->set_velocity(velocity);
    return body;
  }

  // Runs frames until `steps` more fixed steps have run.
  void Steps(int steps) {
    auto& system = World::Get().System<PhysicsSystem>();
    long until = system.stepCount() + steps;
    while (system.stepCount() < until) Frames(1);
  }
};

}  // namespace busway::testing
