/*
 * Measures how fast one shipped level's JSON is read: by the library's parser alone, by ParseJson
 * with limits, and by the full ParseLevel, plus how fast ParseJson turns away deeply nested text.
 * The first three share one cached text, so their times can be compared.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/measured.h"
#include "engine/core/json_input.h"
#include "game/content/content_loader.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string& LevelText() {
  static const std::string text = Read(std::string(BUSWAY_DATA_DIR) + "/levels/pro/level_40.json");
  return text;
}

void BM_LibraryParse(benchmark::State& state) {
  {
    busway::Measured measured(state);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(LevelText()));
  }
  // Bytes per pass times passes gives throughput: 1,000 passes over 5,000 bytes count as
  // 5,000,000.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LevelText().size()));
}
BENCHMARK(BM_LibraryParse);

void BM_LimitedParse(benchmark::State& state) {
  {
    busway::Measured measured(state);
    for (auto _ : state) {
      // A fresh value each pass, so building and freeing the tree is timed, as in BM_LibraryParse.
      nlohmann::json out;
      benchmark::DoNotOptimize(busway::ParseJson(LevelText(), out, nullptr, {1u << 20, 8}));
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LevelText().size()));
}
BENCHMARK(BM_LimitedParse);

// The whole level load from text: parse, shape checks and limits.
void BM_ParseLevel(benchmark::State& state) {
  // Static, so repeated calls with higher iteration counts parse the patches once, outside the
  // measured scope.
  static const busway::PatchLibrary patches =
      busway::ParsePatches(Read(std::string(BUSWAY_DATA_DIR) + "/patches.json"), "patches.json").value;
  {
    busway::Measured measured(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(busway::ParseLevel(LevelText(), "level_40.json", patches, busway::GameMode::Pro, 40));
    }
  }
}
BENCHMARK(BM_ParseLevel);

// A hostile text refused at the depth limit costs no more than reading up to it.
void BM_RefuseDeepText(benchmark::State& state) {
  // 200,000 characters stay under 1u << 20 (1,048,576), so nesting, not size, is what gets
  // refused.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  {
    busway::Measured measured(state);
    for (auto _ : state) {
      nlohmann::json out;
      benchmark::DoNotOptimize(busway::ParseJson(deep, out, nullptr, {1u << 20, 8}));
    }
  }
}
BENCHMARK(BM_RefuseDeepText);

}  // namespace

BENCHMARK_MAIN();
