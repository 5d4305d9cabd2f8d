#pragma once
// The game's window: an SDL window with an OpenGL 2.1 context, resizable,
// swapping with the display's refresh where the driver allows it.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/window/window_options.h"

namespace busway {

class SdlWindow {
 public:
  // Null, with the reason in `error`, when there is no window to be had.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, WindowSize size, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // In pixels (what OpenGL draws to), which may differ from the window's own units on dense screens.
  WindowSize drawableSize() const;
  // Window units to pixels, for pointer positions.
  float pixelsPerUnit() const;
  // Frames the display shows a second; 60 when it does not say.
  int refreshRate() const;
  void Swap() { SDL_GL_SwapWindow(window_); }
  // Full screen at the desktop's resolution, or back to a window.
  bool SetFullscreen(bool on);
  void SetSize(WindowSize size);
  // False when the driver cannot turn waiting for the display on or off.
  bool SetVSync(bool on);
  // Whether the driver waits for the display now (its swap interval).
  bool vSyncInForce() const;
  Uint32 id() const { return SDL_GetWindowID(window_); }

 private:
  SdlWindow(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace busway
