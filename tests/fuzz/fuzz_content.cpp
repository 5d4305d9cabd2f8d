// Level, patches and vehicles files: one source, three targets (FUZZ_LEVEL,
// FUZZ_PATCHES, FUZZ_VEHICLES). Whatever loads stays within the content limits.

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
  // Built on the first call and reused for every later input, so the file is not read again on
  // each run.
  static const PatchLibrary library = [] {
    auto shipped = LoadPatches(BUSWAY_PATCHES_FILE);
    // A failed load aborts at once; otherwise levels would be tested against a library that never
    // loaded.
    FUZZ_CHECK(shipped.ok());
    return shipped.value;
  }();
  return library;
}
#endif
}  // namespace

// The text is a view of the fuzzer's bytes, with no terminating zero. Refused input is a normal
// result and returns early; the limits are checked only on what the parser accepts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_LEVEL)
  auto level = ParseLevel(text, "level.json", Patches(), GameMode::Classic, 1);
  if (!level) return 0;
  FUZZ_CHECK(level.value.hurdles.size() <= ContentLimits::kMaxHurdles);
  FUZZ_CHECK(level.value.route.size() >= 2 && level.value.route.size() <= ContentLimits::kMaxRoutePieces);
  // Infinity and NaN must not get through, as they would spread into any position computed from
  // them.
  for (const HurdleData& h : level.value.hurdles) FUZZ_CHECK(std::isfinite(h.at) && std::isfinite(h.offset));
#elif defined(FUZZ_PATCHES)
  auto patches = ParsePatches(text, "patches.json");
  if (!patches) return 0;
  FUZZ_CHECK(!patches.value.pieces.empty() && patches.value.pieces.size() <= ContentLimits::kMaxPieces);
  // Comparisons with NaN are false, so this also catches a length that is not a number.
  for (const PieceData& p : patches.value.pieces) FUZZ_CHECK(p.length > 0 && p.length <= ContentLimits::kMaxPieceMetres);
#elif defined(FUZZ_VEHICLES)
  auto vehicles = ParseVehicles(text, "vehicles.json");
  if (!vehicles) return 0;
  FUZZ_CHECK(!vehicles.value.empty() && vehicles.value.size() <= ContentLimits::kMaxVehicles);
  for (const VehicleData& v : vehicles.value) FUZZ_CHECK(v.wheelbase < v.length && std::isfinite(v.mass));
#else
#error "define FUZZ_LEVEL, FUZZ_PATCHES or FUZZ_VEHICLES"
#endif
  return 0;
}
