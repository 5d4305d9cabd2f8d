#include <benchmark/benchmark.h>

#include "app/runtime/data_folders.h"
#include "app/tools/validate_levels.h"

namespace busway {
namespace {

const ContentSet& Content() {
  static ContentSet content = LoadContent(ResolveDataFolders("").assets).value;
  return content;
}

// The last, longest level of each mode.
void BM_DriveLevel(benchmark::State& state) {
  const ContentSet& content = Content();
  const LevelData& level = content.Levels(static_cast<GameMode>(state.range(0))).back();
  double simulated = 0.0;
  for (auto _ : state) {
    LevelDrive drive = DriveLevel(level, content.vehicles[0]);
    if (!drive.completed) state.SkipWithError("the level was not completed");
    simulated += drive.simSeconds;
  }
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
