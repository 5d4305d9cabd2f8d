// The frame's own work in the native window, timed as the page times its
// own (app/web/web_loop.cpp): the game step, then the draw calls through the
// one drawing path both loops use, each on the game's thread before the
// swap, so the rasteriser's work (Mesa's threads, finished at the swap) is
// left out as the browser's GPU process is in the page. 1280x720 in a level,
// driving, paced to 60 Hz:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1200x24" bench/web/frame_work_bench
//
// Counters: game_step_ms and draw_calls_ms (wall time, as the page measures),
// draw_calls_cpu_ms (the game thread's processor time over the draw calls:
// what is left when waiting is taken out) and swap_ms (the rest of the frame,
// rasterising and showing). A Release build is the one to compare with the
// page, which is built optimised.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/runtime/game_runtime.h"
#include "app/window/ad_overlay.h"
#include "app/window/game_view.h"
#include "app/window/sdl_window.h"
#include "engine/core/core.h"
#include "sdk/ads/ad_network.h"

namespace busway {
namespace {

constexpr WindowSize kSize{1280, 720};
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A data folder where the level starts driving at once (no intro flight).
std::string FreshDataDir() {
  auto dir = std::filesystem::temp_directory_path() / ("busway-frame-work-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (std::FILE* prefs = std::fopen((dir / "prefs.json").c_str(), "w")) {
    std::fputs(R"({"int": {"CutScene": 0}})", prefs);
    std::fclose(prefs);
  }
  return dir.string();
}

void BM_FrameOwnWork(benchmark::State& state) {
  std::string error;
  auto window = SdlWindow::Open("Busway frame work bench", kSize, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  LaunchOptions options;
  options.dataDir = FreshDataDir();
  options.scene = 2;
  auto runtime = std::make_unique<GameRuntime>(options);
  if (!runtime->Boot()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  Log::ClearSinks();  // the figures are what this prints
  auto overlay = std::make_unique<AdOverlay>(AdNetwork::Get().screen());
  AdOverlay* shownOverlay = overlay.get();
  AdNetwork::Get().SetPresenter(std::move(overlay));
  Screen::SetSize(window->drawableSize().width, window->drawableSize().height);
  auto view = std::make_unique<GameView>();
  auto frame = [&](double* step, double* draw, double* drawCpu, double* swap) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    Clock::time_point start = Clock::now();
    runtime->Frame();
    Clock::time_point stepped = Clock::now();
    double cpu = ThreadCpuMs();
    view->Draw(window->drawableSize(), shownOverlay);
    double cpuAfter = ThreadCpuMs();
    Clock::time_point drawn = Clock::now();
    window->Swap();
    if (step) *step += Ms(stepped - start), *draw += Ms(drawn - stepped), *drawCpu += cpuAfter - cpu,
        *swap += Ms(Clock::now() - drawn);
  };
  // Past the loading cover, then driving, before anything is counted.
  for (int i = 0; i < 150; ++i) frame(nullptr, nullptr, nullptr, nullptr);
  Input::state().FeedKey(KeyCode::Up, true);
  for (int i = 0; i < 60; ++i) frame(nullptr, nullptr, nullptr, nullptr);

  double step = 0, draw = 0, drawCpu = 0, swap = 0;
  int frames = 0;
  Clock::time_point next = Clock::now();
  for (auto _ : state) {
    frame(&step, &draw, &drawCpu, &swap);
    ++frames;
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }
  Input::state().FeedKey(KeyCode::Up, false);
  state.counters["game_step_ms"] = step / frames;
  state.counters["draw_calls_ms"] = draw / frames;
  state.counters["draw_calls_cpu_ms"] = drawCpu / frames;
  state.counters["swap_ms"] = swap / frames;
  state.counters["frame_own_work_ms"] = (step + draw) / frames;
  view.reset();
  AdNetwork::Get().SetPresenter(nullptr);
  runtime.reset();
  window.reset();
}
BENCHMARK(BM_FrameOwnWork)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
