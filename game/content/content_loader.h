#pragma once
// Reading the game's content files. Every failure is found at load, never
// mid-level: the result then carries one message naming the file and the
// member ("data/levels/pro/level_03.json: hurdles[2].at: expected a number"),
// and the message is logged as an error.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/content/level_data.h"
#include "game/content/vehicle_data.h"

namespace busway {

template <class T>
struct Loaded {
  T value{};
  std::string error;  // empty when the load succeeded
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

Loaded<PatchLibrary> LoadPatches(const std::string& path);
// The track generator's library: LoadPatches, and every prop style it can
// draw must have a start and a finish piece, or the load fails naming the
// style (a track of it would have no spawn point or no finish).
Loaded<PatchLibrary> LoadTrackPieces(const std::string& path);
// Empty when every style has its start and finish piece, else the fault.
std::string CheckTrackStyles(const PatchLibrary& library);
Loaded<LevelData> LoadLevel(const std::string& path, const PatchLibrary& patches, GameMode mode, int number);
Loaded<std::vector<VehicleData>> LoadVehicles(const std::string& path);

// <dataDir>/levels/<mode folder>/level_NN.json
std::string LevelPath(const std::string& dataDir, GameMode mode, int number);

// Everything the gameplay scene needs: every level of every mode, in order,
// and the garage, read from a data folder (the shipped data/).
struct ContentSet {
  PatchLibrary patches;
  std::array<std::vector<LevelData>, kGameModeCount> levels;
  std::vector<VehicleData> vehicles;
  const std::vector<LevelData>& Levels(GameMode mode) const { return levels[static_cast<int>(mode)]; }
};
// Stops at the first file that fails.
Loaded<ContentSet> LoadContent(const std::string& dataDir);

}  // namespace busway
