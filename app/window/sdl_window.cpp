/*
 * Opens a window with its OpenGL context and owns both, together with one hold on SDL's video
 * subsystem. Open acquires the subsystem, the window and the context in that order, and a failure
 * releases whatever was already acquired; the destructor releases all three in reverse. The other
 * methods ask SDL afresh on each call, so no size or mode is cached here.
 */
#include "app/window/sdl_window.h"

namespace busway {

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, WindowSize size, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2 in the page: ES 3.0, under app/web's fixed-function translation.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
#endif
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                        size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The message is copied before the cleanup, since later SDL calls may replace it.
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL 2.1 context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The result is ignored: a driver that refuses still leaves a usable window, and vSyncInForce
  // tells what took effect.
  SDL_GL_SetSwapInterval(1);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::SetFullscreen(bool on) {
  return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void SdlWindow::SetSize(WindowSize size) { SDL_SetWindowSize(window_, size.width, size.height); }

bool SdlWindow::SetVSync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }
// Adaptive sync, reported as -1, counts as waiting too.
bool SdlWindow::vSyncInForce() const { return SDL_GL_GetSwapInterval() != 0; }

WindowSize SdlWindow::drawableSize() const {
  WindowSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

float SdlWindow::pixelsPerUnit() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A drawable 2560 wide in a window of 1280 units gives 2; a width of zero falls back to 1.
  return w > 0 ? static_cast<float>(drawableSize().width) / static_cast<float>(w) : 1.0f;
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

}  // namespace busway
