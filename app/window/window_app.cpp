#include "app/window/window_app.h"

#include <SDL2/SDL.h>

#include <iostream>
#include <memory>

#include "app/runtime/game_runtime.h"
#include "app/script/script_runner.h"
#include "app/window/ad_overlay.h"
#include "app/window/audio_device.h"
#include "app/window/game_view.h"
#include "app/window/screenshot.h"
#include "app/window/sdl_window.h"
#include "app/window/window_input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "sdk/ads/ad_network.h"

namespace busway {
namespace {

class WindowLoop {
 public:
  WindowLoop(SdlWindow& window, GameRuntime& runtime, const WindowOptions& options, std::optional<int> frames)
      : window_(window), runtime_(runtime), options_(options), frames_(frames),
        overlay_(InstallOverlay()), input_(window, overlay_), audio_(AudioSystem::Get().mixer()) {
    view_.scene().set_renderScale(static_cast<float>(options.renderScale) / 100.0f);
  }

  int Run();
  // Plays a script, drawing every frame it runs; with a screenshot asked for,
  // the last frame the script saw is saved.
  int RunScript(const std::string& path);

 private:
  AdOverlay* InstallOverlay();
  void Draw();
  // Follows the display mode the game asks for (the settings, F11) once it changes.
  void FollowDisplayMode();
  void Pace(Uint64 frameStart);
  bool LastFrame() const { return frames_ && frameCount_ >= *frames_; }

  SdlWindow& window_;
  GameRuntime& runtime_;
  const WindowOptions& options_;
  std::optional<int> frames_;
  AdOverlay* overlay_;  // owned by the ad network
  WindowInput input_;
  AudioDevice audio_;
  GameView view_;
  int frameCount_ = 0;
  bool screenshotFailed_ = false;
  uint64_t displaySerial_ = ~uint64_t{0};
  bool firstMode_ = true;
  bool vSync_ = true;
};

AdOverlay* WindowLoop::InstallOverlay() {
  auto overlay = std::make_unique<AdOverlay>(AdNetwork::Get().screen());
  AdOverlay* raw = overlay.get();
  AdNetwork::Get().SetPresenter(std::move(overlay));
  return raw;
}

int WindowLoop::Run() {
  WindowSize size = window_.drawableSize();
  Screen::SetSize(size.width, size.height);
  while (runtime_.running()) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (!input_.Poll()) break;
    FollowDisplayMode();
    runtime_.Frame();
    if (!runtime_.running()) break;  // the game quit itself: nothing more to show
    ++frameCount_;
    Draw();
    if (LastFrame() && !options_.screenshot.empty()) {
      WindowSize s = window_.drawableSize();
      screenshotFailed_ = !SaveScreenshot(options_.screenshot, s.width, s.height);
    }
    window_.Swap();
    if (LastFrame()) break;
    Pace(frameStart);
  }
  // Quit hooks and the final save, as when the player quits from the game.
  runtime_.Quit();
  return screenshotFailed_ ? 1 : 0;
}

int WindowLoop::RunScript(const std::string& path) {
  WindowSize size = window_.drawableSize();
  Screen::SetSize(size.width, size.height);
  bool drawn = false;
  // Each frame is shown when the next one is drawn, so the back buffer still
  // holds the last frame when the script ends.
  FollowDisplayMode();
  runtime_.set_afterFrame([this, &drawn] {
    if (!input_.Poll()) Application::Quit();  // the window was closed: the script ends with the game
    FollowDisplayMode();
    if (drawn) window_.Swap();
    Draw();
    drawn = true;
  });
  int status = RunScriptFile(runtime_, path);
  runtime_.set_afterFrame(nullptr);
  if (drawn && !options_.screenshot.empty()) {
    WindowSize s = window_.drawableSize();
    if (!SaveScreenshot(options_.screenshot, s.width, s.height) && status == 0) status = 1;
  }
  if (drawn) window_.Swap();
  return status;
}

void WindowLoop::Draw() { view_.Draw(window_.drawableSize(), overlay_); }

void WindowLoop::FollowDisplayMode() {
  if (Screen::displayModeSerial() == displaySerial_) return;
  displaySerial_ = Screen::displayModeSerial();
  const DisplayMode& mode = Screen::displayMode();
  bool keepSize = firstMode_ && options_.sizeGiven;  // the command line's size wins at start
  firstMode_ = false;
  if (!window_.SetFullscreen(mode.fullScreen)) Log::Warning(std::string("Full screen refused: ") + SDL_GetError());
  if (!mode.fullScreen && !keepSize && mode.width > 0 && mode.height > 0) window_.SetSize({mode.width, mode.height});
  if (window_.SetVSync(mode.vSync)) {
    Screen::ReportVSync(window_.vSyncInForce() ? VSyncState::On : VSyncState::Off);
  } else {
    Log::Warning(std::string("Vsync cannot be changed: ") + SDL_GetError());
    Screen::ReportVSync(VSyncState::NotAvailable);
  }
  // The loop paces itself whenever the driver does not wait for the display.
  vSync_ = Screen::vSyncState() == VSyncState::On;
  WindowSize s = window_.drawableSize();
  Screen::SetSize(s.width, s.height);
}

// Without a swap that waits for the display (a virtual one, or vsync turned
// off), the loop would spin as fast as it can; hold it to the refresh rate.
// While minimised nothing is seen, so a slow pace spares the processor.
void WindowLoop::Pace(Uint64 frameStart) {
  // With vsync off the player asked not to wait for the display: frames come
  // as fast as they are made, up to a cap that spares the processor.
  double rate = input_.minimised() ? 10.0 : vSync_ ? window_.refreshRate() : 300.0;
  double target = 1.0 / rate;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
  double slack = target - spent;
  if (slack > 0.001) SDL_Delay(static_cast<Uint32>(slack * 1000.0));
}

}  // namespace

int RunWindow(const LaunchOptions& options, const WindowOptions& window) {
  std::string error;
  auto sdl = SdlWindow::Open("Busway", window.size, error);
  if (!sdl) {
    std::cerr << "busway: cannot open a window: " << error << "\n";
    return kNoWindow;
  }
  LaunchOptions launch = options;
  launch.headless = false;
  GameRuntime runtime(launch);
  if (!runtime.Boot()) return 2;
  WindowLoop loop(*sdl, runtime, window, options.frames);
  int status = options.script.empty() ? loop.Run() : loop.RunScript(options.script);
  AdNetwork::Get().SetPresenter(nullptr);  // the overlay goes with the window
  sdl.reset();  // the GL context before SDL itself
  SDL_Quit();
  return status;
}

int RunWindowed(const LaunchOptions& options, const WindowOptions& window, bool hasDisplay) {
  int status = kNoWindow;
  if (hasDisplay) {
    status = RunWindow(options, window);
  } else {
    std::cerr << "busway: no display found\n";
  }
  if (status != kNoWindow) return status;
  if (!window.screenshot.empty()) {
    std::cerr << "busway: --screenshot needs a window\n";
    return 2;
  }
  std::cerr << "busway: running the headless demo instead\n";
  return kNoWindow;
}

}  // namespace busway
