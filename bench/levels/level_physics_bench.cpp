// A gameplay frame on shipped levels, beside raw Box2D doing the same work.
// The autopilot drives the level once while the vehicle's recorder keeps every
// step's inputs; then, per iteration:
//   engine: the recorder replays the drive through the real vehicle controller,
//           whole engine frames (hooks, routines, animations, pose sync,
//           contacts), as validate-levels runs them: frames of 0.1 s, the
//           props animated, while the wheels and lamps and the roadside
//           scenery, which nobody watches there, are switched off as
//           validate-levels has them.
//   player: the same at 60 frames a second with those on too: the whole
//           frame a player's game runs, less the drawing.
//   raw:    a plain b2World as a game written on Box2D alone would lay the
//           level out: every static shape a fixture of one static body, in
//           world coordinates, and the vehicle's body; stepped with the same
//           drive model replaying the same inputs, contacts recorded and read
//           after each step.
// All report the real time of one simulated second.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/runtime/data_folders.h"
#include "app/tools/validate_levels.h"
#include "bench/support/measured.h"
#include "engine/core/core.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_scene.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/level_drive.h"
#include "game/content/roadside_scenery.h"
#include "game/content/route.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

constexpr double kPlayerFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr double kRecordLimit = 240.0;  // seconds of game time

const ContentSet& Content() {
  static ContentSet content = LoadContent(ResolveDataFolders("").assets).value;
  return content;
}

// A level set up in a bare world, as validate-levels does, with its drive recorded.
struct RecordedLevel {
  GameObject* level = nullptr;
  GameObject* car = nullptr;
  VehicleRecorder* recorder = nullptr;
  VehicleController* controller = nullptr;
  Rigidbody* body = nullptr;
  b2Vec2 startPosition{0, 0};
  float startAngle = 0.0f;
};

enum class Looks { AsValidateLevels, All };

// What validate-levels switches off, as nobody watches its drives; the drive
// is the same with or without it.
void SwitchOffLooks(GameObject& level, GameObject& car) {
  if (auto* scenery = level.GetComponent<RoadsideScenery>()) scenery->set_enabled(false);
  if (auto* looks = car.GetComponent<VehicleLooks>()) looks->set_enabled(false);
}

// Box2D's own layout for a level: the static shapes on one static body, moved
// into world coordinates; the rest as it is.
b2Fixture* CloneFixture(b2Body* to, const b2Fixture* from, const b2Transform& place) {
  b2PolygonShape polygon;
  b2CircleShape circle;
  const b2Shape* shape = from->GetShape();
  if (shape->GetType() == b2Shape::e_polygon) {
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < p->m_count; ++i) points[i] = b2Mul(place, p->m_vertices[i]);
    polygon.Set(points, p->m_count);
    shape = &polygon;
  } else if (shape->GetType() == b2Shape::e_circle) {
    circle = *static_cast<const b2CircleShape*>(shape);
    circle.m_p = b2Mul(place, circle.m_p);
    shape = &circle;
  }
  b2FixtureDef fd;
  fd.shape = shape;
  fd.isSensor = from->IsSensor();
  fd.friction = from->GetFriction();
  fd.restitution = from->GetRestitution();
  fd.density = from->GetDensity();
  return to->CreateFixture(&fd);
}

RecordedLevel SetUpAndRecord(const LevelData& data, b2World* cloneInto, b2Body** cloneCar, Looks looks) {
  World::Reset();
  Log::ClearSinks();
  SceneManager::Register(0, "Bench", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame(kDriveFrameStep);
  RecordedLevel r;
  const VehicleData& vehicle = Content().vehicles[0];
  r.level = GameObject::Instantiate(BuildLevelTemplate(data));
  r.car = GameObject::Instantiate(BuildVehicleTemplate(vehicle));
  PlaceOnSpawn(*r.car, *r.level, data.mode);
  if (looks == Looks::AsValidateLevels) SwitchOffLooks(*r.level, *r.car);
  r.controller = r.car->GetComponent<VehicleController>();
  r.body = r.car->GetComponent<Rigidbody>();
  r.startPosition = GroundPlane::ToPlane(r.car->transform()->position());
  r.startAngle = GroundPlane::AngleFromYaw(GroundPlane::YawOf(r.car->transform()->rotation()));

  // The raw world starts from the same shapes, before anything has stepped.
  if (cloneInto) {
    PhysicsScene* scene = World::Get().System<PhysicsSystem>().FindScene(&SceneManager::GetActiveScene());
    std::vector<b2Body*> bodies;
    for (b2Body* b = scene->world().GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    b2BodyDef ground;
    b2Body* statics = cloneInto->CreateBody(&ground);
    b2Transform identity;
    identity.SetIdentity();
    // Box2D lists bodies and fixtures newest first: create them in their original order.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
      b2Body* from = *it;
      std::vector<b2Fixture*> fixtures;
      for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      if (from->GetType() == b2_staticBody) {
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) CloneFixture(statics, *f, from->GetTransform());
        continue;
      }
      b2BodyDef def;
      def.type = from->GetType();
      def.position = from->GetPosition();
      def.angle = from->GetAngle();
      def.linearDamping = from->GetLinearDamping();
      def.angularDamping = from->GetAngularDamping();
      def.fixedRotation = from->IsFixedRotation();
      bool isCar = from->GetUserData().pointer == reinterpret_cast<uintptr_t>(r.body);
      if (isCar) {
        def.position = r.startPosition;
        def.angle = r.startAngle;
      }
      b2Body* to = cloneInto->CreateBody(&def);
      for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) CloneFixture(to, *f, identity);
      if (isCar) {
        b2MassData md;
        from->GetMassData(&md);
        to->SetMassData(&md);
        *cloneCar = to;
      }
    }
  }

  auto* watch = r.car->AddComponent<DriveWatch>();
  auto* pilot = r.car->AddComponent<Autopilot>();
  pilot->level = r.level->GetComponent<LevelRoute>();
  r.recorder = r.car->AddComponent<VehicleRecorder>();
  r.recorder->maxFrames = static_cast<size_t>(kRecordLimit / kStep);
  r.recorder->Record();
  double start = Time::time();
  while (Time::time() - start < kRecordLimit && !watch->finished() && !watch->crashed() && !pilot->planFailed()) {
    World::Get().Frame(kDriveFrameStep);
  }
  r.recorder->Stop();
  pilot->set_enabled(false);
  return r;
}

void EngineLevel(benchmark::State& state, const LevelData* data, Looks looks) {
  RecordedLevel r = SetUpAndRecord(*data, nullptr, nullptr, looks);
  PhysicsSystem& physics = World::Get().System<PhysicsSystem>();
  const long steps = static_cast<long>(r.recorder->frames().size());
  const double frame = looks == Looks::AsValidateLevels ? kDriveFrameStep : kPlayerFrame;
  {
    Measured measured(state);
    for (auto _ : state) {
      r.recorder->Play();
      long until = physics.stepCount() + steps;
      while (physics.stepCount() < until) World::Get().Frame(frame);
    }
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["sim_s"] = steps * kStep;
  World::Reset();
}

// Records contacts during the step, as any game on Box2D must, and reads them after it.
struct RawContacts : b2ContactListener {
  struct Event {
    b2Fixture* a;
    b2Fixture* b;
    bool begin;
  };
  std::vector<Event> events;
  long begins = 0;
  void BeginContact(b2Contact* c) override { events.push_back({c->GetFixtureA(), c->GetFixtureB(), true}); }
  void EndContact(b2Contact* c) override { events.push_back({c->GetFixtureA(), c->GetFixtureB(), false}); }
  void Read() {
    for (const Event& e : events) begins += e.begin;
    events.clear();
  }
};

void RawLevel(benchmark::State& state, const LevelData* data) {
  b2World world(b2Vec2(0.0f, 0.0f));
  b2Body* car = nullptr;
  RecordedLevel r = SetUpAndRecord(*data, &world, &car, Looks::AsValidateLevels);
  const std::vector<DriveFrame> frames = r.recorder->frames();
  const DriveTuning tuning = r.controller->tuning;
  const DriveAids aids = r.controller->aids;
  const float grip = r.controller->surfaceGrip;
  const bool autoShift = r.controller->automaticGear;
  const float mass = r.body->mass();
  World::Reset();
  RawContacts contacts;
  contacts.events.reserve(64);
  world.SetContactListener(&contacts);

  {
    Measured measured(state);
    for (auto _ : state) {
      car->SetTransform(r.startPosition, r.startAngle);
      car->SetLinearVelocity({0, 0});
      car->SetAngularVelocity(0);
      car->SetAwake(true);
      Gearbox gearbox;
      DriveState drive;
      for (const DriveFrame& frame : frames) {
        // The controller's step: read the body, run the drive model, write it back.
        if (frame.gearRequest != DriveFrame::kNoGearRequest) gearbox.Request(tuning.gearbox, frame.gearRequest);
        float yaw = -car->GetAngle();
        b2Vec2 forward{std::sin(yaw), std::cos(yaw)}, right{std::cos(yaw), -std::sin(yaw)};
        b2Vec2 v = car->GetLinearVelocity();
        drive.u = b2Dot(v, forward);
        drive.v = b2Dot(v, right);
        drive.r = -car->GetAngularVelocity();
        DriveConditions conditions;
        conditions.mass = mass;
        conditions.grip = grip;
        conditions.neutral = frame.neutral;
        conditions.autoShift = autoShift;
        DriveModel::Drive(tuning, conditions, frame.inputs, aids, kStep, gearbox, drive);
        car->SetLinearVelocity(drive.u * forward + drive.v * right);
        car->SetAngularVelocity(-drive.r);
        car->SetAwake(true);
        world.Step(kStep, 8, 3);
        contacts.Read();
      }
    }
  }
  state.counters["steps"] = static_cast<double>(frames.size());
  state.counters["sim_s"] = frames.size() * kStep;
  benchmark::DoNotOptimize(contacts.begins);
}

struct Pick {
  std::string label;
  const LevelData* level;
};

std::vector<Pick> Levels() {
  const ContentSet& content = Content();
  std::vector<Pick> picks;
  picks.push_back({"classic_01", &content.Levels(GameMode::Classic).at(0)});
  picks.push_back({"pro_21", &content.Levels(GameMode::Pro).at(20)});
  const LevelData* longest = nullptr;
  float length = -1.0f;
  for (int m = 0; m < kGameModeCount; ++m) {
    for (const LevelData& level : content.levels[m]) {
      float l = Route(level.route).length();
      if (l > length) {
        length = l;
        longest = &level;
      }
    }
  }
  static const char* kModes[] = {"classic", "pro", "reverse"};
  char label[48];
  std::snprintf(label, sizeof label, "longest_%s_%02d", kModes[static_cast<int>(longest->mode)], longest->number);
  picks.push_back({label, longest});
  return picks;
}

}  // namespace
}  // namespace busway

int main(int argc, char** argv) {
  using namespace busway;
  for (const Pick& p : Levels()) {
    benchmark::RegisterBenchmark(("BM_LevelFrame_Engine/" + p.label).c_str(), EngineLevel, p.level,
                                 Looks::AsValidateLevels)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_LevelFrame_Player/" + p.label).c_str(), EngineLevel, p.level, Looks::All)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_LevelPhysics_RawBox2D/" + p.label).c_str(), RawLevel, p.level)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
