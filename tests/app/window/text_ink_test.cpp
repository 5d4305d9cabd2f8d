// A text's ink box is what the interface's layer lays over the scene for it:
// every pixel of the picture outside it must be see-through, and the box must
// be tight, or the layer would lay a line's empty margins over the scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window/gl.h"
#include "app/window/gl_text_cache.h"
#include "app/window/sdl_window.h"

namespace busway {
namespace {

class TextInkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = SdlWindow::Open("Busway text ink", {320, 240}, error);
    ASSERT_TRUE(window_) << error;
    texts_ = std::make_unique<GlTextCache>();
    if (!texts_->ok()) GTEST_SKIP() << "no font: " << GlTextCache::kRegularFont;
  }
  void TearDown() override {
    texts_.reset();
    window_.reset();
  }
  // The text's picture as uploaded, alpha only, rows from the top.
  static std::vector<unsigned char> Alpha(const GlText& t) {
    std::vector<unsigned char> rgba(static_cast<size_t>(t.width) * t.height * 4);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<unsigned char> alpha(rgba.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
    return alpha;
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlTextCache> texts_;
};

TEST_F(TextInkTest, InkBoxHoldsEveryGlyphPixelAndNoMore) {
  struct Case {
    const char* text;
    int wrap;
  };
  // One line, a line far narrower than its wrap (centred in it), two lines,
  // glyphs below the line (g, y) and high above it (a quote mark alone).
  for (const Case& c : {Case{"Level.1", 0}, Case{"165 m", 300}, Case{"Up gas\nDown brake", 0}, Case{"gy", 0},
                        Case{"\"", 0}}) {
    SCOPED_TRACE(c.text);
    const GlText& t = texts_->Get(c.text, 40, false, c.wrap, TextAlign::Center);
    ASSERT_NE(t.id, 0u);
    ASSERT_LT(t.inkX0, t.inkX1);
    ASSERT_LT(t.inkY0, t.inkY1);
    std::vector<unsigned char> alpha = Alpha(t);
    int outside = 0;
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        bool shown = alpha[static_cast<size_t>(y) * t.width + x] != 0;
        bool in = x >= t.inkX0 && x < t.inkX1 && y >= t.inkY0 && y < t.inkY1;
        outside += shown && !in;
        left |= shown && x == t.inkX0, right |= shown && x == t.inkX1 - 1;
        top |= shown && y == t.inkY0, bottom |= shown && y == t.inkY1 - 1;
      }
    }
    EXPECT_EQ(outside, 0) << "glyph pixels outside the box";
    EXPECT_TRUE(left && right && top && bottom) << "the box is wider than the glyphs";
    EXPECT_LT((t.inkX1 - t.inkX0) * (t.inkY1 - t.inkY0), t.width * t.height) << "a line's margins are see-through";
  }
}

TEST_F(TextInkTest, SpacesHaveNoInk) {
  const GlText& t = texts_->Get("   ", 40, false, 0, TextAlign::Center);
  EXPECT_EQ(t.inkX1 - t.inkX0, 0);
}

}  // namespace
}  // namespace busway
