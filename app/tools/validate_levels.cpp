/*
 * Drives the chosen levels with the autopilot, one result for each pair of level and vehicle, and
 * reports which could not be completed. RunValidateLevels loads the content, builds the lists of
 * levels and drivers, then runs a double loop that gathers report rows, pose lines and failure
 * messages as it goes. The output files are written after the last drive, so a write that fails
 * ends the run with status 1 before the summary is printed. Progress and errors go to standard
 * error, the summary to standard output.
 */
#include "app/tools/validate_levels.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/runtime/data_folders.h"
#include "app/tools/level_report.h"
#include "engine/core/core.h"
#include "engine/core/durable_file.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/roadside_scenery.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

// A bar redrawn in place on a terminal; redirected (a log, CI), a line a level.
void Progress(int done, int total, const std::string& label) {
  // The caller passes the number of drives already finished, so a log shows done + 1 for the one
  // about to start, and the closing call with done equal to total adds no line there.
  if (!isatty(fileno(stderr))) {
    if (done < total) std::fprintf(stderr, "validate-levels: %d/%d %s\n", done + 1, total, label.c_str());
    return;
  }
  constexpr int kWidth = 30;
  // With 15 of 60 drives done, filled is 15 * 30 / 60 = 7, which gives seven marks and 23 spaces.
  // A total of 0 gives a full bar instead of a division by zero.
  int filled = total > 0 ? done * kWidth / total : kWidth;
  // The precision cuts the 30 marks down to filled, the empty string is padded to the rest of the
  // width, and the label is padded to 20 columns so that a shorter one covers the one before it.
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
  // Each load runs only when the one before it succeeded, so the error picked below belongs to the
  // first step that failed.
  auto vehicles = patches ? LoadVehicles(dataDir + "/vehicles.json") : Loaded<std::vector<VehicleData>>{};
  GameMode mode = options.mode.value_or(GameMode::Classic);
  auto level = vehicles ? LoadLevel(options.file, patches.value, mode, 1) : Loaded<LevelData>{};
  result.error = !patches ? patches.error : !vehicles ? vehicles.error : level.error;
  if (!result) return result;
  // The moves wait until here because LoadLevel has to read patches.value while it is still whole.
  result.value.patches = std::move(patches.value);
  result.value.vehicles = std::move(vehicles.value);
  result.value.levels[static_cast<int>(mode)].push_back(std::move(level.value));
  return result;
}

// One drive's final pose, each float with nine significant digits (enough to
// give the same float back): two runs' files differ where a drive did.
void AppendPose(std::string& out, const LevelData& level, const VehicleData& vehicle, const LevelDrive& drive) {
  std::string name = vehicle.name;
  // A comma in the name would shift the columns after it.
  std::replace(name.begin(), name.end(), ',', ' ');
  char line[256];
  if (drive.hasFinalPose) {
    std::snprintf(line, sizeof line, "%s,%d,%s,%.9g,%.9g,%.9g,%.9g\n", std::string(ModeFolder(level.mode)).c_str(),
                  level.number, name.c_str(), drive.finalX, drive.finalY, drive.finalZ, drive.finalYaw);
  } else {
    // Four empty fields keep the row at the header's seven columns.
    std::snprintf(line, sizeof line, "%s,%d,%s,,,,\n", std::string(ModeFolder(level.mode)).c_str(), level.number,
                  name.c_str());
  }
  out += line;
}

}  // namespace

int RunValidateLevels(const ValidateOptions& options) {
  std::string dataDir = options.dataDir.empty() ? ResolveDataFolders("").assets : options.dataDir;
  World::Reset();
  auto content = options.file.empty() ? LoadContent(dataDir) : LoadOneLevel(dataDir, options);
  if (!content) {
    std::fprintf(stderr, "validate-levels: %s\n", content.error.c_str());
    return 1;
  }
  const auto& vehicles = content.value.vehicles;
  // This holds with everyVehicle too, and it means drivers gets at least one index, which the
  // summary relies on when it reads drivers[0].
  if (options.vehicle < 0 || options.vehicle >= static_cast<int>(vehicles.size())) {
    std::fprintf(stderr, "validate-levels: no vehicle %d in %s/vehicles.json (0..%zu)\n", options.vehicle,
                 dataDir.c_str(), vehicles.size() - 1);
    return 1;
  }
  // These point into content, which has to stay alive and unchanged until the loop is over.
  std::vector<const LevelData*> levels;
  for (int m = 0; m < kGameModeCount; ++m) {
    if (options.mode && static_cast<int>(*options.mode) != m) continue;
    for (const LevelData& level : content.value.levels[m]) levels.push_back(&level);
  }

  std::vector<int> drivers;
  for (int v = 0; v < static_cast<int>(vehicles.size()); ++v) {
    if (options.everyVehicle || v == options.vehicle) drivers.push_back(v);
  }
  bool reporting = !options.report.empty() || !options.plot.empty();

  auto realStart = std::chrono::steady_clock::now();
  double simulated = 0.0;
  int completed = 0;
  std::vector<std::string> failures;
  std::vector<ReportRow> rows;
  std::string poses = "mode,number,vehicle,x,y,z,yaw\n";
  const int total = static_cast<int>(levels.size() * drivers.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& level = *levels[i];
    std::string label = options.file.empty() ? std::string(ModeFolder(level.mode)) + " " + std::to_string(level.number)
                                             : std::string(ModeFolder(level.mode));
    for (size_t d = 0; d < drivers.size(); ++d) {
      const VehicleData& vehicle = vehicles[drivers[d]];
      // With three drivers, the second drive of the third level starts with 2 * 3 + 1 = 7
      // finished.
      if (options.progress) Progress(static_cast<int>(i * drivers.size() + d), total, label);
      LevelDrive drive;
      if (reporting) {
        rows.push_back(MeasureReportRow(level, vehicle, drivers[d]));
        drive.completed = rows.back().completed;
        drive.simSeconds = rows.back().seconds;
        // The row gives only the outcome and the time here, so a failed drive, or one whose pose
        // is wanted, is driven again. The second result replaces the first, and its seconds enter
        // the total once.
        if (!drive.completed || !options.poses.empty()) drive = DriveLevel(level, vehicle);  // the reason, the pose
      } else {
        drive = DriveLevel(level, vehicle);
      }
      simulated += drive.simSeconds;
      if (!options.poses.empty()) AppendPose(poses, level, vehicle, drive);
      if (drive.completed) {
        ++completed;
      } else {
        std::string who = drivers.size() > 1 ? " with \"" + vehicle.name + "\"" : "";
        failures.push_back(label + who + " (" + level.file + "): " +
                           (drive.touched.empty() ? drive.error : "touched " + drive.touched));
      }
    }
  }
  if (options.progress) Progress(total, total, "done");
  // Taken before the files are written, so the ratio to real time leaves the writing out.
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
  std::string error;
  if (!options.report.empty() && !WriteReportCsv(options.report, rows, error)) {
    std::fprintf(stderr, "validate-levels: %s\n", error.c_str());
    return 1;
  }
  if (!options.poses.empty()) {
    DurableWriteResult written = WriteFileDurably(options.poses, poses, ExistingTarget::RegularOnly);
    if (!written) {
      std::fprintf(stderr, "validate-levels: cannot write %s\n", written.What().c_str());
      return 1;
    }
  }
  if (!options.plot.empty() && !WriteDifficultyPlot(options.plot, rows, error)) {
    std::fprintf(stderr, "validate-levels: %s\n", error.c_str());
    return 1;
  }

  std::printf("levels completed: %d of %d\n", completed, total);
  std::printf("levels failed: %zu\n", failures.size());
  for (const std::string& f : failures) std::printf("  %s\n", f.c_str());
  std::string who = drivers.size() > 1 ? "every vehicle" : "vehicle \"" + vehicles[drivers[0]].name + "\"";
  std::printf("simulated %.1f s in %.3f s real (%.0f times real time), %s\n", simulated, real,
              real > 0 ? simulated / real : 0.0, who.c_str());
  return failures.empty() ? 0 : 1;
}

}  // namespace busway
