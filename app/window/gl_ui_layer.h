#pragma once
// The interface's layer: what the interface draws is kept in a texture and
// drawn again only where something changed since the last frame (a speed
// read-out, a pressed button), then laid over the scene in one draw, tile by
// tile where anything is drawn. A software renderer pays for every draw call
// and every pixel; a still interface costs it one draw of the tiles it
// covers. The texture holds only the blocks of the window the items lie in
// (UiAtlasPlan), shelved side by side. Where the driver offers no framebuffer
// object, the items are drawn straight onto the window each frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/window/gl.h"
#include "app/window/ui_atlas_plan.h"
#include "engine/render/color.h"
#include "engine/ui/rect.h"

namespace busway {

// Texture coordinates of a quad; v0 is the top row, as textures are stored.
struct QuadUv {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool operator==(const QuadUv&) const = default;
};

// One thing the interface draws in a frame, all that tells it apart from the
// same thing drawn in the last frame.
struct UiItem {
  Rect rect;
  Color color;
  GLuint texture = 0;
  uint64_t upload = 0;  // which upload the texture holds: a freed id is handed out again
  QuadUv uv;
  float turn = 0.0f;    // degrees about the rectangle's centre
  float fill = -1.0f;   // at or above 0, a round timer filled this much; else a plain quad
  // The whole pixels it may touch, in window coordinates (origin bottom left).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const UiItem&) const = default;
};

class GlUiLayer {
 public:
  using Painter = std::function<void(const UiItem&)>;
  GlUiLayer() = default;
  GlUiLayer(const GlUiLayer&) = delete;
  GlUiLayer& operator=(const GlUiLayer&) = delete;
  ~GlUiLayer();

  // Brings the layer up to `items`, painting what changed with `paint` (the
  // projection set to window pixels), and draws it over the window.
  void Present(const std::vector<UiItem>& items, int width, int height, const Painter& paint);

  // The texture's size in pixels: 0 x 0 until something is drawn.
  int textureWidth() const { return textureWidth_; }
  int textureHeight() const { return textureHeight_; }
  // The pixels the last frame laid over the scene: the software renderer's
  // work for the interface goes by them.
  long compositedPixels() const { return composited_; }

 private:
  void Fit(int width, int height);
  void Arrange(const std::vector<UiItem>& items);
  bool Reserve(int width, int height);
  bool Dirty(const std::vector<UiItem>& items, int& x0, int& y0, int& x1, int& y1) const;
  void Repaint(const std::vector<UiItem>& items, int x0, int y0, int x1, int y1, const Painter& paint);
  void Composite();
  TileRect TilesOf(const UiItem& item) const;

  GLuint framebuffer_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;  // the window's
  int textureWidth_ = 0, textureHeight_ = 0;
  long composited_ = 0;
  bool unavailable_ = false;
  bool whole_ = true;  // the next repaint covers every block
  std::vector<UiItem> last_;
  std::vector<TileRect> itemTiles_;  // this frame's items', in their order
  UiAtlasPlan plan_;
  std::vector<int> tiles_;  // per tile of the window: 1 + the block of the item over it, 0 where none is
  struct Span {
    int c0, c1, r0;      // columns [c0, c1) from row r0 on
    int block;
    bool grows = false;  // the next row goes on with it
  };
  std::vector<Span> open_, next_;  // the rectangles being grown, row by row
};

}  // namespace busway
