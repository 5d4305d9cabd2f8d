#pragma once
// Draws the interface over the scene: every canvas back to front (images as
// flat or textured quads, texts through the text cache), the keyboard focus
// outlined, then the banners and the full-screen advert overlay, in screen
// pixels with the origin at the bottom left, as the UI lays itself out. What
// it draws goes through the interface's layer (GlUiLayer), which paints again
// only what changed.

#include <vector>

#include "app/window/ad_overlay.h"
#include "app/window/gl_text_cache.h"
#include "app/window/gl_texture_cache.h"
#include "app/window/gl_ui_layer.h"
#include "engine/render/color.h"
#include "engine/ui/rect.h"

namespace busway {

class Image;
class Text;
struct BannerSnapshot;

class GlUiRenderer {
 public:
  void Draw(Vector2 screenSize, const AdOverlay* overlay);
  // Call once a frame, after drawing.
  void EndFrame();
  // The size in screen pixels the text widget is drawn at, which can be more
  // than its rectangle: a word longer than the width is not broken.
  Vector2 DrawnTextSize(const Text& text);
  // Pixels a text takes, drawn as the interface draws it (a line per newline).
  Vector2 MeasureText(const std::string& text, int pixelSize, bool bold) { return texts_.Measure(text, pixelSize, bold); }
  const GlUiLayer& layer() const { return layer_; }

 private:
  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void DrawFocus(Vector2 screenSize);
  const GlText& Laid(const Text& text);
  void DrawBanners(Vector2 screenSize);
  void DrawOverlay(const AdOverlay::View& view, Vector2 screenSize);
  void DrawLabel(const std::string& text, Rect area, float pixelSize, Color color, bool bold);
  // DrawLabel, shrunk to fit the area's width.
  void DrawLabelWithin(const std::string& text, Rect area, float pixelSize, Color color, bool bold);
  void DrawBannerCard(Rect card);
  // Each adds an item to this frame's list.
  void Quad(Rect r, Color c, GLuint texture = 0, QuadUv uv = {}, float turn = 0.0f);
  void RadialFill(Rect r, Color c, GLuint texture, QuadUv uv, float amount);
  void TextQuad(float x, float y, const GlText& t, Color c);
  void Add(UiItem item, Vector2 screenSize, const Rect* touched = nullptr);
  static void Paint(const UiItem& item);

  GlTextureCache textures_;
  GlTextCache texts_;
  GlUiLayer layer_;
  std::vector<UiItem> items_;  // this frame's, in drawing order
  Vector2 screen_;
  std::vector<BannerSnapshot> banners_;  // reused: the network hands out a copy
};

}  // namespace busway
