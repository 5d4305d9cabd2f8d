// A gameplay-sized plane world (one driven body, 300 static boxes, 50
// triggers) run for one simulated second per iteration: once through the whole
// engine frame (hooks, routines, teleport and pose sync, contact dispatch) and
// once as the same world built and stepped on Box2D directly.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/support/measured.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace busway {
namespace {

constexpr int kStatics = 300;
constexpr int kTriggers = 50;
constexpr float kPush = 4000.0f;   // newtons on a 1000 kg body
constexpr float kDamping = 0.2f;   // per second; keeps the speed near 20 m/s
constexpr float kTurnAt = 90.0f;   // the body runs up and down a corridor along z
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;

// Where the level puts its pieces: boxes in rows beside a corridor along z,
// triggers across the corridor.
Vector3 StaticPosition(int i) {
  int row = i / 20, column = i % 20;
  float x = (column < 10 ? -1.0f : 1.0f) * (4.0f + 2.5f * static_cast<float>(column % 10));
  return {x, 0.0f, -95.0f + 13.0f * static_cast<float>(row)};
}
Vector3 TriggerPosition(int i) { return {0.0f, 0.0f, -98.0f + 4.0f * static_cast<float>(i)}; }

// Turns the push around at the ends of the corridor.
float Direction(float z, float& direction) {
  if (z > kTurnAt) direction = -1.0f;
  if (z < -kTurnAt) direction = 1.0f;
  return direction;
}

struct Driver : Component {
  Rigidbody* body = nullptr;
  float direction = 1.0f;
  int enters = 0;
  void FixedUpdate() override {
    body->AddForce({0.0f, 0.0f, kPush * Direction(transform()->position().z, direction)});
  }
  void Update() override {}
  void OnTriggerEnter(Collider&) override { ++enters; }
};

void BuildEngineLevel(Scene&) {
  GameObject* level = GameObject::Create("Level");
  for (int i = 0; i < kStatics; ++i) {
    GameObject* o = GameObject::Create("Block");
    o->transform()->SetParent(level->transform());
    o->transform()->set_position(StaticPosition(i));
    o->AddComponent<BoxCollider>()->set_size({2, 2, 2});
  }
  for (int i = 0; i < kTriggers; ++i) {
    GameObject* o = GameObject::Create("Gate");
    o->transform()->SetParent(level->transform());
    o->transform()->set_position(TriggerPosition(i));
    auto* box = o->AddComponent<BoxCollider>();
    box->set_size({6, 2, 0.5f});
    box->set_isTrigger(true);
  }
  GameObject* bus = GameObject::Create("Bus");
  auto* body = bus->AddComponent<Rigidbody>();
  bus->AddComponent<BoxCollider>()->set_size({2.5f, 3, 10});
  body->set_mass(1000.0f);
  body->set_linearDamping(kDamping);
  bus->AddComponent<Driver>()->body = body;
}

void BM_EngineFrames(benchmark::State& state) {
  Log::ClearSinks();
  World::Reset();
  SceneManager::Register(0, "Level", BuildEngineLevel);
  SceneManager::LoadScene(0);
  World& world = World::Get();
  for (int i = 0; i < 120; ++i) world.Frame(kFrame);  // warm up: lists and contacts at size
  {
    Measured measured(state);
    for (auto _ : state) {
      for (int i = 0; i < 60; ++i) world.Frame(kFrame);  // one second: 50 fixed steps
    }
  }
  state.counters["enters"] = GameObject::Find("Bus")->GetComponent<Driver>()->enters;
  World::Reset();
}
BENCHMARK(BM_EngineFrames)->Unit(benchmark::kMicrosecond);

struct CountingListener : b2ContactListener {
  int enters = 0;
  void BeginContact(b2Contact* c) override {
    if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++enters;
  }
};

void AddBox(b2World& world, b2BodyType type, b2Vec2 at, float hx, float hy, bool sensor, b2Body** out = nullptr) {
  b2BodyDef def;
  def.type = type;
  def.position = at;
  def.linearDamping = kDamping;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.isSensor = sensor;
  fd.density = 1000.0f / (4.0f * hx * hy);
  body->CreateFixture(&fd);
  if (out) *out = body;
}

void BM_RawBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, 0.0f));
  CountingListener listener;
  world.SetContactListener(&listener);
  for (int i = 0; i < kStatics; ++i) {
    Vector3 p = StaticPosition(i);
    AddBox(world, b2_staticBody, {p.x, p.z}, 1.0f, 1.0f, false);
  }
  for (int i = 0; i < kTriggers; ++i) {
    Vector3 p = TriggerPosition(i);
    AddBox(world, b2_staticBody, {p.x, p.z}, 3.0f, 0.25f, true);
  }
  b2Body* bus = nullptr;
  AddBox(world, b2_dynamicBody, {0.0f, 0.0f}, 1.25f, 5.0f, false, &bus);
  float direction = 1.0f;
  auto second = [&] {
    for (int i = 0; i < 50; ++i) {
      bus->ApplyForceToCenter({0.0f, kPush * Direction(bus->GetPosition().y, direction)}, true);
      world.Step(kStep, 8, 3);
    }
  };
  for (int i = 0; i < 2; ++i) second();
  {
    Measured measured(state);
    for (auto _ : state) second();
  }
  state.counters["enters"] = listener.enters;
}
BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
