#include "game/content/level_drive.h"

#include <cstdio>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/content/autopilot.h"
#include "game/content/drive_watch.h"
#include "game/content/level_builder.h"
#include "game/content/level_route.h"
#include "game/content/roadside_scenery.h"
#include "game/content/vehicle_builder.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

// The level's groups whose triggers only the presentation listens to: the
// guide arrows (hidden once passed), the see-through building over the road
// and the zones that move the chase camera. No rule of the drive reads them.
constexpr const char* kPresentationTriggers[] = {"GuideArrows", "SeeThrough", "RampZones"};

void DisablePresentationTriggers(GameObject& levelRoot) {
  for (const char* group : kPresentationTriggers) {
    Transform* t = levelRoot.transform()->Find(group);
    if (!t) continue;
    for (Collider* c : t->gameObject()->GetComponentsInChildren<Collider>(true)) {
      if (c->isTrigger()) c->set_enabled(false);
    }
  }
}

}  // namespace

LevelDrive DriveLevel(const LevelData& level, const VehicleData& vehicle, float clearance) {
  LevelDrive result;
  World::Reset();
  SceneManager::Register(0, "Validate", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame(kDriveFrameStep);

  // Built straight into the scene: the world is reset after the drive, so a
  // template would be copied once and thrown away.
  GameObject* levelRoot = BuildLevel(level);
  GameObject* car = BuildVehicle(vehicle);
  PlaceOnSpawn(*car, *levelRoot, level.mode);
  // Nobody watches this drive: the roadside scenery (no colliders) is not
  // built, and the wheels and lamps are not turned and lit. Neither touches
  // the physics, so the drive is the one a player's screen would show.
  if (auto* scenery = levelRoot->GetComponent<RoadsideScenery>()) scenery->set_enabled(false);
  if (auto* looks = car->GetComponent<VehicleLooks>()) looks->set_enabled(false);
  // Nor are the triggers that feed only the presentation: a headless drive
  // has none, and each cost an overlap test at every step the bus spent
  // inside it. Triggers move nothing, so the drive is still the same.
  DisablePresentationTriggers(*levelRoot);
  auto* watch = car->AddComponent<DriveWatch>();
  auto* pilot = car->AddComponent<Autopilot>();
  pilot->level = levelRoot->GetComponent<LevelRoute>();
  pilot->clearance = clearance;

  Ref<DriveWatch> watchRef = watch;
  Ref<Autopilot> pilotRef = pilot;
  const double limit = DriveTimeLimit(*pilot->level);
  double start = Time::time();
  while (Time::time() - start < limit) {
    World::Get().Frame(kDriveFrameStep);
    if (!watchRef || !pilotRef) break;
    if (watchRef->finished() || watchRef->crashed() || !watchRef->missedStop().empty() || pilotRef->planFailed()) break;
  }
  result.simSeconds = Time::time() - start;
  if (pilotRef) {
    const Transform* t = pilotRef->transform();
    Vector3 p = t->position();
    result.hasFinalPose = true;
    result.finalX = p.x;
    result.finalY = p.y;
    result.finalZ = p.z;
    result.finalYaw = t->eulerAngles().y;
  }
  if (!watchRef || !pilotRef) {
    result.error = "the vehicle was destroyed";
  } else if (watchRef->crashed()) {
    result.touched = watchRef->touched();
  } else if (!watchRef->missedStop().empty()) {
    result.error = "drove past " + watchRef->missedStop() + " unserved";
  } else if (pilotRef->planFailed()) {
    result.error = pilotRef->planError();
  } else if (watchRef->finished()) {
    result.completed = true;
  } else {
    char text[96];
    std::snprintf(text, sizeof text, "no finish after %.0f s (%.0f m of %.0f m)", limit,
                  pilotRef->progress(), levelRoot->GetComponent<LevelRoute>()->finishAt);
    result.error = text;
  }
  World::Reset();
  return result;
}

std::optional<float> MeasureSlack(const LevelData& level, const VehicleData& vehicle) {
  constexpr int kTop = static_cast<int>(kSlackCeiling / kSlackStep + 0.5f);
  auto clean = [&](int step) { return DriveLevel(level, vehicle, static_cast<float>(step) * kSlackStep).completed; };
  // The lowest clean step: close to the walls a drive may still brush a
  // hurdle its line only just misses, so the search starts from below.
  int lo = 0;
  while (lo <= kTop && !clean(lo)) ++lo;
  if (lo > kTop) return std::nullopt;
  int hi = kTop + 1;  // the first step known not to drive clean
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    (clean(mid) ? lo : hi) = mid;
  }
  return static_cast<float>(lo) * kSlackStep;
}

}  // namespace busway
