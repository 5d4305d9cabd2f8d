#include <benchmark/benchmark.h>

#include "app/runtime/data_folders.h"
#include "app/tools/validate_levels.h"
#include "bench/support/measured.h"
#include "engine/core/core.h"
#include "game/content/level_dressing.h"
#include "game/content/route.h"
#include "game/presentation/patch_builder.h"
#include "game/presentation/track_generator.h"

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
  {
    Measured measured(state);
    for (auto _ : state) {
      LevelDrive drive = DriveLevel(level, content.vehicles[0]);
      if (!drive.completed) state.SkipWithError("the level was not completed");
      simulated += drive.simSeconds;
    }
  }
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One run of the track generator over the shipped pieces, with containers and
// a hurdle on every piece that has room: tracks of 6 and of 14 pieces. The
// earlier, inactive levels stay in the scene as they do for a designer.
void BM_GenerateTrack(benchmark::State& state) {
  World::Reset();
  Log::ClearSinks();
  SceneManager::Register(0, "Bench", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame();
  auto* generator = GameObject::Create("TrackGenerator")->AddComponent<TrackGenerator>();
  generator->patches = BuildPatchTemplates(Content().patches);
  generator->trackLength = static_cast<int32_t>(state.range(0));
  generator->hurdleCounts = generator->trackLength;
  generator->isContainer = true;
  {
    Measured measured(state);
    for (auto _ : state) {
      generator->GenerateTrack();
      benchmark::DoNotOptimize(generator->levelParent.get());
      // Runs come from a button, a frame apart; the frame's step is not measured.
      state.PauseTiming();
      World::Get().Frame(0.1);
      state.ResumeTiming();
    }
  }
  World::Reset();
}
BENCHMARK(BM_GenerateTrack)->Arg(6)->Arg(14)->Unit(benchmark::kMicrosecond);

// The dressing of the last, longest level of each mode (floor, arrows,
// building, ramp zone, scenery, signs, ball toy), as the level template gets
// it once when first built.
void BM_DressLevel(benchmark::State& state) {
  World::Reset();
  Log::ClearSinks();
  SceneManager::Register(0, "Bench", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame();
  const LevelData& level = Content().Levels(static_cast<GameMode>(state.range(0))).back();
  Route route(level.route);
  {
    Measured measured(state);
    for (auto _ : state) {
      GameObject* root = GameObject::Create("Level");
      DressLevel(*root, level, route);
      state.PauseTiming();
      DestroyImmediate(root);
      state.ResumeTiming();
    }
  }
  World::Reset();
}
BENCHMARK(BM_DressLevel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
