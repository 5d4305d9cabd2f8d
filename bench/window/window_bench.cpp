// The window's cost in the gameplay scene (1280x720, or the size that
// BUSWAY_BENCH_WINDOW names, such as 1920x1080), with the vehicle driving
// through the roadside scenery. Run it on a display (a virtual one with the
// software renderer is the case it is written for):
//
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1200x24" bench/window/window_bench
//
// BM_PacedFrames     frames paced to the display's 60 Hz as the game's loop
//                    paces them: the rate held and the frames that missed
//                    their 16.7 ms (game step, draw and swap together), and
//                    the processor time over all threads of the draw and of
//                    the interface's part of it.
// BM_RendererAgainstPlainGl  one frame drawn by the game's renderers, scene
//                    and interface, and the same triangles, light and fog
//                    drawn by a plain program from one buffer with the same
//                    interface over them: the renderer's cost over the least
//                    it could be, as "renderer_over_plain".
// BM_WindowedRunPeakMemory  a whole windowed run of the game (peak_run.script:
//                    level 1 reached and driven): its peak resident memory in MiB, beside
//                    that of a blank window of the same size and frames
//                    (blank_window), and the game's share over it.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/runtime/game_runtime.h"
#include "app/window/gl.h"
#include "app/window/gl_scene_renderer.h"
#include "app/window/gl_ui_renderer.h"
#include "app/window/sdl_window.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "sdk/ads/ad_network.h"

namespace busway {
namespace {

// The window's size: 1280x720 unless BUSWAY_BENCH_WINDOW says otherwise.
WindowSize BenchSize() {
  WindowSize size{1280, 720};
  if (const char* named = std::getenv("BUSWAY_BENCH_WINDOW")) {
    int w = 0, h = 0;
    if (std::sscanf(named, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = {w, h};
  }
  return size;
}
const WindowSize kSize = BenchSize();
constexpr double kFrameBudget = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor seconds the whole process has spent, every thread (the software
// renderer's own included): on a busy machine the wall clock also counts the
// time its threads waited for a core, this does not.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string FreshDataDir() {
  auto dir = std::filesystem::temp_directory_path() / ("busway-window-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Straight to the drive: no intro flight over the level.
  std::FILE* prefs = std::fopen((dir / "prefs.json").c_str(), "w");
  if (prefs) {
    std::fputs(R"({"int": {"CutScene": 0}})", prefs);
    std::fclose(prefs);
  }
  return dir.string();
}

// The game in a window, in the gameplay scene, driving: what every
// benchmark here draws.
class Stage {
 public:
  bool Open(std::string& error) {
    window_ = SdlWindow::Open("Busway window bench", kSize, error);
    if (!window_) return false;
    LaunchOptions options;
    options.dataDir = FreshDataDir();
    options.scene = 2;
    runtime_ = std::make_unique<GameRuntime>(options);
    if (!runtime_->Boot()) {
      error = "the game did not boot";
      return false;
    }
    Log::ClearSinks();  // the benchmark's own figures are what it prints
    WindowSize s = window_->drawableSize();
    Screen::SetSize(s.width, s.height);
    scene_ = std::make_unique<GlSceneRenderer>();
    ui_ = std::make_unique<GlUiRenderer>();
    // Drawn and shown as the game's loop does, from the loading cover on, so
    // that what the first frames upload is not counted as a missed frame.
    for (int i = 0; i < 150; ++i) StepAndShow();  // past the loading cover
    Input::state().FeedKey(KeyCode::Up, true);
    for (int i = 0; i < 60; ++i) StepAndShow();
    return true;
  }
  ~Stage() {
    ui_.reset();
    scene_.reset();
    runtime_.reset();
    window_.reset();
  }
  void Step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    runtime_->Frame();
  }
  void StepAndShow() {
    Step();
    Draw();
    window_->Swap();
  }
  // The scene, then the interface over it; the seconds the interface took
  // (the scene's work finished first, so the two are told apart).
  double Draw() {
    scene_->Draw(GlSceneRenderer::ViewCamera(), kSize.width, kSize.height);
    glFinish();
    return DrawInterface();
  }
  double DrawInterface() {
    Clock::time_point start = Clock::now();
    double processor = ProcessorSeconds();
    ui_->Draw({static_cast<float>(kSize.width), static_cast<float>(kSize.height)}, nullptr);
    ui_->EndFrame();
    glFinish();
    interfaceProcessor_ += ProcessorSeconds() - processor;
    interfacePixels_ += static_cast<double>(ui_->layer().compositedPixels());
    return Seconds(Clock::now() - start);
  }
  // The processor time the interface's draws have taken, every thread.
  double interfaceProcessor() const { return interfaceProcessor_; }
  // The pixels the interface's draws have laid over the scene.
  double interfacePixels() const { return interfacePixels_; }
  SdlWindow& window() { return *window_; }
  GlSceneRenderer& scene() { return *scene_; }

 private:
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GameRuntime> runtime_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<GlUiRenderer> ui_;
  double interfaceProcessor_ = 0.0, interfacePixels_ = 0.0;
};

Stage* SharedStage(benchmark::State& state) {
  static std::unique_ptr<Stage> stage;
  static std::string error;
  if (!stage && error.empty()) {
    stage = std::make_unique<Stage>();
    if (!stage->Open(error)) stage.reset();
  }
  if (!stage) state.SkipWithError(("no window: " + error).c_str());
  return stage.get();
}

void BM_PacedFrames(benchmark::State& state) {
  Stage* stage = SharedStage(state);
  if (!stage) return;
  int frames = 0, missed = 0;
  const double interfaceProcessorBefore = stage->interfaceProcessor(), interfacePixelsBefore = stage->interfacePixels();
  double worst = 0.0, work = 0.0, step = 0.0, draw = 0.0, ui = 0.0, drawProcessor = 0.0;
  Clock::time_point begin = Clock::now(), next = begin;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    stage->Step();
    Clock::time_point stepped = Clock::now();
    double processor = ProcessorSeconds();
    ui += stage->Draw();
    drawProcessor += ProcessorSeconds() - processor;
    Clock::time_point drawn = Clock::now();
    stage->window().Swap();
    double spent = Seconds(Clock::now() - start);
    step += Seconds(stepped - start), draw += Seconds(drawn - stepped);
    work += spent, worst = std::max(worst, spent), ++frames;
    if (spent > kFrameBudget) ++missed;
    // The display's refresh: the next frame starts on the next 60 Hz tick.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameBudget));
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
  }
  double wall = Seconds(Clock::now() - begin);
  state.counters["fps"] = frames / wall;
  state.counters["missed_frames"] = missed;
  state.counters["frame_work_ms"] = work / frames * 1000.0;
  state.counters["worst_frame_ms"] = worst * 1000.0;
  state.counters["game_step_ms"] = step / frames * 1000.0;
  state.counters["draw_ms"] = draw / frames * 1000.0;
  state.counters["draw_processor_ms"] = drawProcessor / frames * 1000.0;
  state.counters["interface_ms"] = ui / frames * 1000.0;
  state.counters["interface_processor_ms"] = (stage->interfaceProcessor() - interfaceProcessorBefore) / frames * 1000.0;
  state.counters["interface_pixels"] = (stage->interfacePixels() - interfacePixelsBefore) / frames;
  state.counters["renderers_drawn"] = static_cast<double>(stage->scene().drawnLastFrame());
}
BENCHMARK(BM_PacedFrames)->Iterations(600)->Unit(benchmark::kMillisecond);

// The least a program could do for the same picture: every triangle the
// renderer would draw, in world space, from one buffer, with the same light
// and fog: the solid ones in one call, the sky as arrays of coloured strips
// behind them, then the see-through ones blended over all, in a second call.
class PlainProgram {
 public:
  explicit PlainProgram(const Camera& camera, const GlSceneRenderer& scene) {
    scene.CollectTriangles(camera, triangles_);
    size_t n = triangles_.vertexCount();
    std::vector<float> packed;
    packed.reserve(n * 10);
    packed.insert(packed.end(), triangles_.positions.begin(), triangles_.positions.end());
    packed.insert(packed.end(), triangles_.normals.begin(), triangles_.normals.end());
    packed.insert(packed.end(), triangles_.colours.begin(), triangles_.colours.end());
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(float)), packed.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    count_ = static_cast<GLsizei>(n);
    solid_ = static_cast<GLsizei>(triangles_.solidVertexCount);
    // The sky grid with the colours the renderer gives it this frame.
    constexpr int kCells = 16;
    for (int row = 0; row < kCells; ++row) {
      for (int col = 0; col <= kCells; ++col) {
        for (int dy : {0, 1}) {
          float x = static_cast<float>(col) / kCells, y = static_cast<float>(row + dy) / kCells;
          sky_.insert(sky_.end(), {x * 2 - 1, y * 2 - 1, 0.99999f});
          float shade = 0.6f + 0.3f * y;
          skyColours_.insert(skyColours_.end(), {shade, shade, 0.95f, 1.0f});
        }
      }
    }
  }
  ~PlainProgram() { glDeleteBuffers(1, &buffer_); }

  void Draw(const Camera& camera) {
    glViewport(0, 0, kSize.width, kSize.height);
    glClearColor(0.7f, 0.8f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GlSceneRenderer::BeginWorld(camera, kSize.width, kSize.height);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    PointAtBuffer();
    glDrawArrays(GL_TRIANGLES, 0, solid_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    GlSceneRenderer::EndWorld();
    // The sky behind what was drawn, as the renderer draws it.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    constexpr int kStrip = 17 * 2;
    for (int row = 0; row < 16; ++row) {
      glVertexPointer(3, GL_FLOAT, 0, sky_.data() + row * kStrip * 3);
      glColorPointer(4, GL_FLOAT, 0, skyColours_.data() + row * kStrip * 4);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, kStrip);
    }
    // Shadows and glass over it all, blended, as the renderer draws them.
    GlSceneRenderer::BeginWorld(camera, kSize.width, kSize.height);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_NORMAL_ARRAY);
    PointAtBuffer();
    glDrawArrays(GL_TRIANGLES, solid_, count_ - solid_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisableClientState(GL_NORMAL_ARRAY);
    GlSceneRenderer::EndWorld();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

 private:
  void PointAtBuffer() const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<size_t>(count_) * 3 * sizeof(float)));
    glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<size_t>(count_) * 6 * sizeof(float)));
  }

  WorldTriangles triangles_;
  std::vector<float> sky_, skyColours_;
  GLuint buffer_ = 0;
  GLsizei count_ = 0;
  GLsizei solid_ = 0;  // the solid triangles' vertices come first
};

// Both drawings of the same frame, alternated in one loop so that neither
// gets the warmer caches: the figure that matters is their ratio.
void BM_RendererAgainstPlainGl(benchmark::State& state) {
  Stage* stage = SharedStage(state);
  if (!stage) return;
  Camera* camera = GlSceneRenderer::ViewCamera();
  PlainProgram plain(*camera, stage->scene());
  double rendererSeconds = 0.0, plainSeconds = 0.0;
  for (auto _ : state) {
    Clock::time_point a = Clock::now();
    stage->scene().Draw(camera, kSize.width, kSize.height);
    stage->DrawInterface();
    Clock::time_point b = Clock::now();
    plain.Draw(*camera);
    stage->DrawInterface();
    Clock::time_point c = Clock::now();
    rendererSeconds += Seconds(b - a);
    plainSeconds += Seconds(c - b);
  }
  WorldTriangles triangles;
  stage->scene().CollectTriangles(*camera, triangles);
  double n = static_cast<double>(state.iterations());
  state.counters["renderer_ms"] = rendererSeconds / n * 1000.0;
  state.counters["plain_gl_ms"] = plainSeconds / n * 1000.0;
  state.counters["renderer_over_plain"] = rendererSeconds / std::max(plainSeconds, 1e-9);
  state.counters["triangles"] = static_cast<double>(triangles.vertexCount() / 3);
  state.counters["renderers"] = static_cast<double>(stage->scene().drawnLastFrame());
  state.counters["width"] = kSize.width;
  state.counters["height"] = kSize.height;
}
BENCHMARK(BM_RendererAgainstPlainGl)->Iterations(300)->Unit(benchmark::kMillisecond);

// The peak resident size (KiB, the kernel's figure) of a child running
// `argv`, or -1 when it did not end cleanly.
long ChildPeakKib(std::vector<std::string> args) {
  pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

// The game's windowed run beside a blank window of the same size and frames:
// what is over the blank one is the game's own.
void BM_WindowedRunPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    std::string data = FreshDataDir();
    // The script reaches the level and drives it: a fixed count of frames runs
    // as fast as the window can and ended on the loading screen.
    long game = ChildPeakKib({BUSWAY_EXE, "--data-dir", data, "--script", BUSWAY_PEAK_SCRIPT, "--window-size",
                              "1280x720"});
    long blank = ChildPeakKib({BUSWAY_BLANK_WINDOW, "1280x720", "600"});
    if (game < 0 || blank < 0) {
      state.SkipWithError(game < 0 ? "the windowed run did not end cleanly" : "the blank window did not end cleanly");
      return;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(game) / 1024.0;  // ru_maxrss is in KiB
    state.counters["blank_window_peak_rss_mb"] = static_cast<double>(blank) / 1024.0;
    state.counters["over_blank_mb"] = static_cast<double>(game - blank) / 1024.0;
  }
}
BENCHMARK(BM_WindowedRunPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
