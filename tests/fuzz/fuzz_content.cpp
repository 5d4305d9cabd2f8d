// Level, patches, vehicles and garage files: one source, four targets
// (FUZZ_LEVEL, FUZZ_PATCHES, FUZZ_VEHICLES, FUZZ_GARAGE). Whatever loads stays
// within the content limits.

#include <cmath>
#include <cstdint>
#include <string>

#include "game/content/content_loader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
using namespace busway;

#if defined(FUZZ_LEVEL)
// Levels are read against the shipped road pieces, so the seeds (shipped levels) load.
const PatchLibrary& Patches() {
  static const PatchLibrary library = [] {
    auto shipped = LoadPatches(BUSWAY_PATCHES_FILE);
    FUZZ_CHECK(shipped.ok());
    return shipped.value;
  }();
  return library;
}
#endif

#if defined(FUZZ_GARAGE)
// The garage prices the shipped vehicles, so the seed (the shipped garage) loads.
const std::vector<VehicleData>& Vehicles() {
  static const std::vector<VehicleData> vehicles = [] {
    auto shipped = LoadVehicles(BUSWAY_VEHICLES_FILE);
    FUZZ_CHECK(shipped.ok());
    return shipped.value;
  }();
  return vehicles;
}
#endif
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_LEVEL)
  auto level = ParseLevel(text, "level.json", Patches(), GameMode::Classic, 1);
  if (!level) return 0;
  FUZZ_CHECK(level.value.hurdles.size() <= ContentLimits::kMaxHurdles);
  FUZZ_CHECK(level.value.route.size() >= 2 && level.value.route.size() <= ContentLimits::kMaxRoutePieces);
  for (const HurdleData& h : level.value.hurdles) FUZZ_CHECK(std::isfinite(h.at) && std::isfinite(h.offset));
#elif defined(FUZZ_PATCHES)
  auto patches = ParsePatches(text, "patches.json");
  if (!patches) return 0;
  FUZZ_CHECK(!patches.value.pieces.empty() && patches.value.pieces.size() <= ContentLimits::kMaxPieces);
  for (const PieceData& p : patches.value.pieces) FUZZ_CHECK(p.length > 0 && p.length <= ContentLimits::kMaxPieceMetres);
#elif defined(FUZZ_VEHICLES)
  auto vehicles = ParseVehicles(text, "vehicles.json");
  if (!vehicles) return 0;
  FUZZ_CHECK(!vehicles.value.empty() && vehicles.value.size() <= ContentLimits::kMaxVehicles);
  for (const VehicleData& v : vehicles.value) FUZZ_CHECK(v.wheelbase < v.length && std::isfinite(v.mass));
#elif defined(FUZZ_GARAGE)
  auto garage = ParseGarage(text, "garage.json", Vehicles());
  if (!garage) return 0;
  FUZZ_CHECK(garage.value.prices.size() == Vehicles().size());
  FUZZ_CHECK(garage.value.paints.size() <= ContentLimits::kMaxPaints);
  for (int price : garage.value.prices) FUZZ_CHECK(price >= 0 && price <= ContentLimits::kMaxPrice);
#else
#error "define FUZZ_LEVEL, FUZZ_PATCHES, FUZZ_VEHICLES or FUZZ_GARAGE"
#endif
  return 0;
}
