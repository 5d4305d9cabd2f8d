// The interface's layer keeps what it drew and paints again only what
// changed, and lays itself over the scene in rectangles of squares: whatever
// it skips, the player must see what painting every item straight over the
// scene shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "app/window/gl.h"
#include "app/window/gl_texture_cache.h"
#include "app/window/gl_ui_layer.h"
#include "app/window/sdl_window.h"
#include "app/window/view_math.h"

namespace busway {
namespace {

constexpr int kWidth = 320, kHeight = 240;

UiItem Item(Rect r, Color c, GLuint texture = 0) {
  UiItem item;
  item.rect = r;
  item.color = c;
  item.texture = texture;
  item.upload = GlTextureCache::UploadOf(texture);
  item.x0 = std::max(0, static_cast<int>(std::floor(r.x)) - 1);
  item.y0 = std::max(0, static_cast<int>(std::floor(r.y)) - 1);
  item.x1 = std::min(kWidth, static_cast<int>(std::ceil(r.x + r.width)) + 1);
  item.y1 = std::min(kHeight, static_cast<int>(std::ceil(r.y + r.height)) + 1);
  return item;
}

void PaintQuad(const UiItem& item) {
  const Rect& r = item.rect;
  glColor4f(item.color.r, item.color.g, item.color.b, item.color.a);
  if (item.texture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, item.texture);
  }
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1); glVertex2f(r.x, r.y);
  glTexCoord2f(1, 1); glVertex2f(r.x + r.width, r.y);
  glTexCoord2f(1, 0); glVertex2f(r.x + r.width, r.y + r.height);
  glTexCoord2f(0, 0); glVertex2f(r.x, r.y + r.height);
  glEnd();
  if (item.texture) glDisable(GL_TEXTURE_2D);
}

class UiLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = SdlWindow::Open("Busway layer", {kWidth, kHeight}, error);
    ASSERT_TRUE(window_) << error;
    // A caption: white, its edges see-through, as a text's texture is.
    std::vector<unsigned char> rgba(32 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 32; ++x) {
        unsigned char* p = &rgba[(y * 32 + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<unsigned char>(std::min(255, std::abs(16 - x) * 16));
      }
    }
    caption_ = GlTextureCache::Upload(32, 16, rgba.data(), 32 * 4);
    layer_ = std::make_unique<GlUiLayer>();
  }
  void TearDown() override {
    layer_.reset();
    if (caption_) glDeleteTextures(1, &caption_);
    window_.reset();
  }

  // A scene to lay the interface over: two colours, split down the middle.
  static void DrawScene() {
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glClearColor(0.2f, 0.5f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(kWidth / 2, 0, kWidth / 2, kHeight);
    glClearColor(0.8f, 0.3f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(OrthoMatrix(kWidth, kHeight)));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static std::vector<unsigned char> Read() {
    std::vector<unsigned char> pixels(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // A frame through the layer; `painted` counts each item painted, by its colour's red.
  std::vector<unsigned char> Layered(const std::vector<UiItem>& items, std::map<float, int>* painted = nullptr) {
    DrawScene();
    layer_->Present(items, kWidth, kHeight, [painted](const UiItem& item) {
      if (painted) ++(*painted)[item.color.r];
      PaintQuad(item);
    });
    std::vector<unsigned char> pixels = Read();
    window_->Swap();
    return pixels;
  }
  static std::vector<unsigned char> Straight(const std::vector<UiItem>& items) {
    DrawScene();
    for (const UiItem& item : items) PaintQuad(item);
    return Read();
  }
  // Colour values further apart than 8-bit premultiplying explains.
  static int Differ(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(int(a[i]) - int(b[i])) > 2;
    return n;
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlUiLayer> layer_;
  GLuint caption_ = 0;
};

// Items told apart by their red: a see-through panel over both halves of the
// scene, an opaque badge over the panel (drawn after it, so it must cover
// it), a button's face on its own, and a caption over the face.
std::vector<UiItem> Hud(GLuint caption, Color captionColour = {0.9f, 0.9f, 0.1f, 1.0f}) {
  return {Item({100, 20, 140, 80}, {0.1f, 0.1f, 0.2f, 0.6f}), Item({150, 40, 30, 30}, {0.3f, 0.8f, 0.8f, 1.0f}),
          Item({20, 150, 120, 60}, {0.5f, 0.2f, 0.9f, 1.0f}), Item({30.5f, 160.5f, 64, 32}, captionColour, caption)};
}

TEST_F(UiLayerTest, ShowsWhatPaintingEachItemStraightShows) {
  std::vector<UiItem> moved = Hud(caption_);
  moved[3] = Item({250.5f, 200.5f, 64, 32}, {0.9f, 0.9f, 0.1f, 1.0f}, caption_);  // off its button, into a corner
  std::vector<UiItem> overlay = Hud(caption_);
  overlay.push_back(Item({0, 0, kWidth, kHeight}, {0.04f, 0.05f, 0.08f, 0.9f}));  // a full-window advert over it all
  const std::vector<std::vector<UiItem>> frames = {
      Hud(caption_),
      Hud(caption_, {0.7f, 0.1f, 0.1f, 1.0f}),                   // the caption recoloured
      {Hud(caption_)[2], Hud(caption_)[3], Hud(caption_)[0]},   // the badge gone, the panel now over the button
      {},                                                       // nothing at all
      Hud(caption_),
      moved,                                                    // out of every block the layer had
      overlay,                                                  // one block of the whole window
      Hud(caption_),                                            // and back to the small blocks
      Hud(caption_),
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    std::vector<unsigned char> layered = Layered(frames[i]);
    EXPECT_EQ(Differ(layered, Straight(frames[i])), 0) << "frame " << i;
    window_->Swap();
  }
}

TEST_F(UiLayerTest, KeepsOnlyThePartsOfTheWindowItsItemsLieIn) {
  Layered(Hud(caption_));
  EXPECT_GT(layer_->textureWidth() * layer_->textureHeight(), 0);
  EXPECT_LT(layer_->textureHeight(), kHeight) << "a texture of the window's size";
  std::vector<UiItem> overlay = Hud(caption_);
  overlay.push_back(Item({0, 0, kWidth, kHeight}, {0.04f, 0.05f, 0.08f, 0.9f}));
  Layered(overlay);
  EXPECT_GE(layer_->textureHeight(), kHeight) << "a full-window advert needs the whole window";
  Layered(Hud(caption_));
  EXPECT_LT(layer_->textureHeight(), kHeight) << "given back once the advert is closed";
}

TEST_F(UiLayerTest, PaintsAgainOnlyWhatChanged) {
  std::vector<UiItem> hud = Hud(caption_);
  std::map<float, int> painted;
  Layered(hud, &painted);
  EXPECT_EQ(painted[0.1f], 1) << "the panel, in the first frame";

  for (int frame = 0; frame < 3; ++frame) {  // a player who waits: nothing changes
    painted.clear();
    Layered(hud, &painted);
    EXPECT_EQ(painted[0.1f] + painted[0.3f] + painted[0.9f], 0) << "the panel, the badge and the caption stay kept";
  }

  painted.clear();
  Layered(Hud(caption_, {0.7f, 0.1f, 0.1f, 1.0f}), &painted);
  EXPECT_EQ(painted[0.7f], 1) << "the recoloured caption";
  EXPECT_EQ(painted[0.1f] + painted[0.3f], 0) << "what it does not touch";
}

}  // namespace
}  // namespace busway
