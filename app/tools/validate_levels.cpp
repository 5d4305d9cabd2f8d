#include "app/tools/validate_levels.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "app/runtime/data_folders.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/roadside_scenery.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

// Frames of 0.1 s: five physics steps each, the same steps a 60 Hz run takes,
// with fewer passes over the per-frame hooks in between.
constexpr double kFrameStep = 0.1;

// A bar redrawn in place on a terminal; redirected (a log, CI), a line a level.
void Progress(int done, int total, const std::string& label) {
  if (!isatty(fileno(stderr))) {
    if (done < total) std::fprintf(stderr, "validate-levels: %d/%d %s\n", done + 1, total, label.c_str());
    return;
  }
  constexpr int kWidth = 30;
  int filled = total > 0 ? done * kWidth / total : kWidth;
  std::fprintf(stderr, "\r[%.*s%*s] %3d/%d %-20s", filled, "##############################", kWidth - filled, "",
               done, total, label.c_str());
  if (done == total) std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

// The pieces and the garage of the data folder, and one level file (a
// generated one) in place of the shipped levels.
Loaded<ContentSet> LoadOneLevel(const std::string& dataDir, const ValidateOptions& options) {
  Loaded<ContentSet> result;
  auto patches = LoadPatches(dataDir + "/patches.json");
  auto vehicles = patches ? LoadVehicles(dataDir + "/vehicles.json") : Loaded<std::vector<VehicleData>>{};
  GameMode mode = options.mode.value_or(GameMode::Classic);
  auto level = vehicles ? LoadLevel(options.file, patches.value, mode, 1) : Loaded<LevelData>{};
  result.error = !patches ? patches.error : !vehicles ? vehicles.error : level.error;
  if (!result) return result;
  result.value.patches = std::move(patches.value);
  result.value.vehicles = std::move(vehicles.value);
  result.value.levels[static_cast<int>(mode)].push_back(std::move(level.value));
  return result;
}

}  // namespace

LevelDrive DriveLevel(const LevelData& level, const VehicleData& vehicle) {
  LevelDrive result;
  World::Reset();
  SceneManager::Register(0, "Validate", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame(kFrameStep);

  GameObject* levelRoot = GameObject::Instantiate(BuildLevelTemplate(level));
  GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(vehicle));
  PlaceOnSpawn(*car, *levelRoot, level.mode);
  // Nobody watches this drive: the roadside scenery (no colliders) is not
  // built, and the wheels and lamps are not turned and lit. Neither touches
  // the physics, so the drive is the one a player's screen would show.
  if (auto* scenery = levelRoot->GetComponent<RoadsideScenery>()) scenery->set_enabled(false);
  if (auto* looks = car->GetComponent<VehicleLooks>()) looks->set_enabled(false);
  auto* watch = car->AddComponent<DriveWatch>();
  auto* pilot = car->AddComponent<Autopilot>();
  pilot->level = levelRoot->GetComponent<LevelRoute>();

  Ref<DriveWatch> watchRef = watch;
  Ref<Autopilot> pilotRef = pilot;
  double start = Time::time();
  while (Time::time() - start < kDriveTimeLimit) {
    World::Get().Frame(kFrameStep);
    if (!watchRef || !pilotRef) break;
    if (watchRef->finished() || watchRef->crashed() || !watchRef->missedStop().empty() || pilotRef->planFailed()) break;
  }
  result.simSeconds = Time::time() - start;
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
    std::snprintf(text, sizeof text, "no finish after %.0f s (%.0f m of %.0f m)", kDriveTimeLimit,
                  pilotRef->progress(), levelRoot->GetComponent<LevelRoute>()->finishAt);
    result.error = text;
  }
  World::Reset();
  return result;
}

int RunValidateLevels(const ValidateOptions& options) {
  std::string dataDir = options.dataDir.empty() ? ResolveDataFolders("").assets : options.dataDir;
  World::Reset();
  auto content = options.file.empty() ? LoadContent(dataDir) : LoadOneLevel(dataDir, options);
  if (!content) {
    std::fprintf(stderr, "validate-levels: %s\n", content.error.c_str());
    return 1;
  }
  const auto& vehicles = content.value.vehicles;
  if (options.vehicle < 0 || options.vehicle >= static_cast<int>(vehicles.size())) {
    std::fprintf(stderr, "validate-levels: no vehicle %d in %s/vehicles.json (0..%zu)\n", options.vehicle,
                 dataDir.c_str(), vehicles.size() - 1);
    return 1;
  }
  std::vector<const LevelData*> levels;
  for (int m = 0; m < kGameModeCount; ++m) {
    if (options.mode && static_cast<int>(*options.mode) != m) continue;
    for (const LevelData& level : content.value.levels[m]) levels.push_back(&level);
  }

  auto realStart = std::chrono::steady_clock::now();
  double simulated = 0.0;
  int completed = 0;
  std::vector<std::string> failures;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& level = *levels[i];
    std::string label = options.file.empty() ? std::string(ModeFolder(level.mode)) + " " + std::to_string(level.number)
                                             : std::string(ModeFolder(level.mode));
    if (options.progress) Progress(static_cast<int>(i), static_cast<int>(levels.size()), label);
    LevelDrive drive = DriveLevel(level, vehicles[options.vehicle]);
    simulated += drive.simSeconds;
    if (drive.completed) {
      ++completed;
    } else {
      failures.push_back(label + " (" + level.file + "): " +
                         (drive.touched.empty() ? drive.error : "touched " + drive.touched));
    }
  }
  if (options.progress) Progress(static_cast<int>(levels.size()), static_cast<int>(levels.size()), "done");
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

  std::printf("levels completed: %d of %zu\n", completed, levels.size());
  std::printf("levels failed: %zu\n", failures.size());
  for (const std::string& f : failures) std::printf("  %s\n", f.c_str());
  std::printf("simulated %.1f s in %.2f s real (%.0f times real time), vehicle \"%s\"\n", simulated, real,
              real > 0 ? simulated / real : 0.0, vehicles[options.vehicle].name.c_str());
  return failures.empty() ? 0 : 1;
}

}  // namespace busway
