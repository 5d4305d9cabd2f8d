#pragma once
// Cameras that draw to part of the screen (a cab's rear-view mirror): each is
// drawn first, small, in the lower left corner and copied into a texture of
// its own; after the main view is drawn, the textures go over it at their
// cameras' places, flipped left to right for a mirror, in a dark frame.

#include <vector>

#include "app/window/gl.h"
#include "engine/ui/rect.h"

namespace busway {

class Camera;
class GlSceneRenderer;

class GlInsetViews {
 public:
  GlInsetViews() = default;
  ~GlInsetViews();
  GlInsetViews(const GlInsetViews&) = delete;
  GlInsetViews& operator=(const GlInsetViews&) = delete;

  // Before the main view: draws and keeps every inset camera's picture.
  void Capture(GlSceneRenderer& scene, int width, int height);
  // After the main view: puts the pictures in place.
  void Draw(int width, int height);
  // Where an inset camera draws on a screen of that size, in pixels.
  static Rect PlaceOf(const Camera& camera, int width, int height);

 private:
  struct Inset {
    GLuint texture = 0;
    int textureWidth = 0, textureHeight = 0;
    Rect place;
    int width = 0, height = 0;
    bool mirrored = false;
  };
  std::vector<Inset> insets_;
  size_t used_ = 0;
};

}  // namespace busway
