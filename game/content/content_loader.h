#pragma once
// Reading the game's content files. Every failure is found at load, never
// mid-level: the result then carries one message naming the file and the
// member ("data/levels/pro/level_03.json: hurdles[2].at: expected a number"),
// and the message is logged as an error. Only regular files within
// ContentLimits are read.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/garage_data.h"
#include "game/content/level_data.h"
#include "game/content/vehicle_data.h"

namespace busway {

// What one content file may hold. The shipped files stay far inside these; a
// file past them is refused at load, before it can cost memory or time.
struct ContentLimits {
  static constexpr size_t kMaxFileBytes = 1u << 20;
  static constexpr int kMaxDepth = 8;
  static constexpr size_t kMaxPieces = 256;       // patches.json
  static constexpr size_t kMaxVehicles = 64;      // vehicles.json
  static constexpr size_t kMaxPaints = 32;        // garage.json
  static constexpr int kMaxPrice = 1000000;       // coins
  static constexpr size_t kMaxRoutePieces = 200;  // per level
  static constexpr size_t kMaxHurdles = 1000;
  static constexpr size_t kMaxBarriers = 500;
  static constexpr size_t kMaxStops = 50;
  static constexpr size_t kMaxHurdleOptions = 32;  // per road piece
  static constexpr size_t kMaxWaypoints = 32;
  static constexpr int kMaxDurationSeconds = 3600;
  static constexpr float kMaxPieceMetres = 1000.0f;
  static constexpr double kMaxMagnitude = 1e6;  // any number in a content file
};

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
// The garage's prices and paints for `vehicles`. A price for a vehicle the
// list does not name fails the load, naming the entry.
Loaded<GarageData> LoadGarage(const std::string& path, const std::vector<VehicleData>& vehicles);
// The same from text already in memory; `name` stands for the file in messages.
Loaded<PatchLibrary> ParsePatches(std::string_view text, const std::string& name);
Loaded<LevelData> ParseLevel(std::string_view text, const std::string& name, const PatchLibrary& patches,
                             GameMode mode, int number);
Loaded<std::vector<VehicleData>> ParseVehicles(std::string_view text, const std::string& name);
Loaded<GarageData> ParseGarage(std::string_view text, const std::string& name,
                              const std::vector<VehicleData>& vehicles);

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
