#include "app/web/web_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include "app/script/script_runner.h"
#include "app/web/fixed_function_gl.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "sdk/ads/ad_network.h"

namespace busway {
namespace {

// The page's running figures, read by bench/web: frames, and the
// milliseconds spent in the game's step and in drawing (the draw calls; the
// browser rasterises elsewhere).
EM_JS(void, CountPageFrame, (double stepMs, double drawMs), {
  var f = window.buswayFrames || (window.buswayFrames = {frames: 0, stepMs: 0, drawMs: 0});
  f.frames += 1;
  f.stepMs += stepMs;
  f.drawMs += drawMs;
});

}  // namespace

WebLoop::WebLoop(SdlWindow& window, GameRuntime& runtime, bool scripted)
    : window_(window), runtime_(runtime), overlay_(InstallOverlay(scripted)), input_(window, overlay_),
      audio_(AudioSystem::Get().mixer()) {
  if (!scripted) FollowCanvas();
}

WebLoop::~WebLoop() {
  if (overlay_) AdNetwork::Get().SetPresenter(nullptr);  // the overlay goes with the page's window
}

AdOverlay* WebLoop::InstallOverlay(bool scripted) {
  if (scripted) return nullptr;
  auto overlay = std::make_unique<AdOverlay>(AdNetwork::Get().screen());
  AdOverlay* raw = overlay.get();
  AdNetwork::Get().SetPresenter(std::move(overlay));
  return raw;
}

// The canvas's own size in pixels: SDL's idea of it lags behind a size set
// from here.
WindowSize WebLoop::CanvasSize() const {
  WindowSize s;
  emscripten_get_canvas_element_size("#canvas", &s.width, &s.height);
  return s;
}

// The canvas follows the page (SDL resizes it with the browser's window and
// its pixel ratio); the game lays out for whatever it is now.
void WebLoop::FollowCanvas() {
  WindowSize s = CanvasSize();
  if (s.width != Screen::width() || s.height != Screen::height()) Screen::SetSize(s.width, s.height);
}

// A scripted run keeps the screen size the game chose, as headless: the
// canvas is drawn at that size and the page scales it to fit.
void WebLoop::FitCanvasToScreen() {
  WindowSize s = CanvasSize();
  if (s.width == Screen::width() && s.height == Screen::height()) return;
  emscripten_set_canvas_element_size("#canvas", Screen::width(), Screen::height());
}

void WebLoop::Draw() {
  view_.Draw(CanvasSize(), overlay_);
  FlushFixedFunctionGl();  // the page shows the canvas once this call returns
}

bool WebLoop::Step() {
  if (!runtime_.running()) return false;
  if (!input_.Poll()) Application::Quit();
  FollowCanvas();
  double start = emscripten_get_now();
  runtime_.Frame();
  if (!runtime_.running()) return false;
  double stepped = emscripten_get_now();
  Draw();
  CountPageFrame(stepped - start, emscripten_get_now() - stepped);
  return true;
}

int WebLoop::RunScript(const std::string& path) {
  // The script holds the page's thread from start to end, so the browser
  // shows none of its frames but the last: only that one is drawn. The file
  // and network work that worker threads hand to the page's thread is done
  // between frames, as the browser does it between calls of the main loop.
  runtime_.set_afterFrame([this] {
    if (!input_.Poll()) Application::Quit();
    emscripten_main_thread_process_queued_calls();
  });
  int status = RunScriptFile(runtime_, path);
  runtime_.set_afterFrame(nullptr);
  FitCanvasToScreen();
  Draw();
  return status;
}

}  // namespace busway
