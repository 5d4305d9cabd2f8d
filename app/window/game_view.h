#pragma once
// What a frame of the game looks like on a GL surface: the inset cameras (a
// cab's mirror) caught first, the main view, the insets over it, then the
// interface and the advert overlay. The window's loop and the page's loop
// both draw through this, so a change to the picture reaches both. It also
// measures text for the script runner's layout commands while it lives.

#include "app/window/gl_inset_views.h"
#include "app/window/gl_scene_renderer.h"
#include "app/window/gl_ui_renderer.h"
#include "app/window/window_options.h"

namespace busway {

class AdOverlay;

class GameView {
 public:
  GameView();
  ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // One frame on a surface of that many pixels; the overlay may be null.
  void Draw(WindowSize size, AdOverlay* overlay);
  GlSceneRenderer& scene() { return scene_; }

 private:
  GlSceneRenderer scene_;
  GlInsetViews insets_;
  GlUiRenderer ui_;
};

}  // namespace busway
