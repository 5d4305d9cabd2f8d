#pragma once
// A bus on an empty plane: a box body with a controller, and stepping by
// physics steps rather than frames.

#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }

  static VehicleController* Bus(const std::string& name = "Bus", Vector3 position = {}, float yaw = 0.0f) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    o->AddComponent<BoxCollider>()->set_size({2.5f, 3.0f, 11.0f});
    o->AddComponent<Rigidbody>()->set_mass(11000.0f);
    return o->AddComponent<VehicleController>();
  }

  void Steps(int steps) {
    auto& system = World::Get().System<PhysicsSystem>();
    long until = system.stepCount() + steps;
    while (system.stepCount() < until) Frames(1);
  }
  void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace busway::testing
