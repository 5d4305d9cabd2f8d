#pragma once
// What the command line asks of the window: its size, and a screenshot run
// (N frames, the last one saved as a PNG) for tests and for looking at a scene.

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace busway {

struct WindowSize {
  int width = 1280;
  int height = 720;
};

struct WindowOptions {
  WindowSize size;
  bool sizeGiven = false;  // --window-size was given: it wins over the stored size
  std::string screenshot;  // empty: no screenshot
  // Percent of the window's pixels the scene is drawn at, then stretched to
  // the window (the interface stays sharp): a software renderer pays by the pixel.
  int renderScale = 100;
};

inline constexpr int kMinRenderScale = 25;

// "1280x720" (an 'x' or 'X' between two whole numbers, each 1..16384); nullopt otherwise.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

// --window-size WxH, --render-scale P and --screenshot FILE; call after --headless, --frames and --script are added.
void AddWindowFlags(CLI::App& cli, WindowOptions& options);

}  // namespace busway
