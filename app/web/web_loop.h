#pragma once
// The game in the page: the window's pieces (SDL window on the canvas,
// input, sound, the scene and interface renderers, the advert overlay) driven
// by the browser's main loop, one frame a call, instead of a blocking loop.

#include <memory>
#include <string>

#include "app/runtime/game_runtime.h"
#include "app/window/ad_overlay.h"
#include "app/window/audio_device.h"
#include "app/window/game_view.h"
#include "app/window/sdl_window.h"
#include "app/window/window_input.h"

namespace busway {

class WebLoop {
 public:
  // A scripted run plays as a headless one does: the game's own screen size,
  // the headless advert presenter, addresses only logged.
  WebLoop(SdlWindow& window, GameRuntime& runtime, bool scripted);
  ~WebLoop();
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;

  // One frame of play, drawn; false once the game has ended.
  bool Step();
  // Plays a script on the manual clock, drawing every frame it runs, and
  // answers the runner's status (0, 1 or 2).
  int RunScript(const std::string& path);

 private:
  AdOverlay* InstallOverlay(bool scripted);
  WindowSize CanvasSize() const;
  void FollowCanvas();
  void FitCanvasToScreen();
  void Draw();

  SdlWindow& window_;
  GameRuntime& runtime_;
  AdOverlay* overlay_;  // owned by the ad network
  WindowInput input_;
  AudioDevice audio_;
  GameView view_;
};

}  // namespace busway
