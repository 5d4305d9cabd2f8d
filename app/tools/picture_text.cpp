/*
 * Draws text glyph by glyph and blends it into an RGB buffer. The constructor loads and parses the
 * font once; an empty font_ records failure, and Draw tests it through ok() before it reads info_.
 */
#include "app/tools/picture_text.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/json_input.h"

namespace busway {
namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr size_t kMaxFontBytes = 32u << 20;
}

PictureText::PictureText() {
  std::string read;
  if (ReadInputFile(kFont, kMaxFontBytes, read, nullptr) != FileRead::Ok) return;
  std::vector<unsigned char> bytes(read.begin(), read.end());
  // Raw bytes stand in for the stb struct, so the header need not include stb_truetype.
  info_.resize(sizeof(stbtt_fontinfo));
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  // The bytes must be in their final place before stbtt_InitFont, because the font info keeps a
  // pointer to them.
  font_ = std::move(bytes);
  if (!stbtt_InitFont(info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0))) font_.clear();
}

int PictureText::Draw(std::vector<uint8_t>& rgb, int width, int height, int x, int y, const std::string& text,
                      float pixels, const Color& color) const {
  if (!ok()) return 0;
  const auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  float scale = stbtt_ScaleForPixelHeight(info, pixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  // Glyph offsets are measured from the baseline, while y is the top of the text, so the scaled
  // ascent is added.
  int baseline = y + static_cast<int>(std::lround(ascent * scale));
  float pen = static_cast<float>(x);
  // Plain ASCII is all the tools write.
  for (size_t i = 0; i < text.size(); ++i) {
    int c = static_cast<unsigned char>(text[i]);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, c, &advance, &bearing);
    int w = 0, h = 0, ox = 0, oy = 0;
    unsigned char* glyph = stbtt_GetCodepointBitmap(info, scale, scale, c, &w, &h, &ox, &oy);
    int gx = static_cast<int>(std::lround(pen)) + ox, gy = baseline + oy;
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        int px = gx + col, py = gy + row;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        // The glyph holds coverage from 0 to 255. White ink at coverage 128 over black gives 255 *
        // 128 / 255 = 128, which smooths the edges.
        float a = glyph[row * w + col] / 255.0f;
        uint8_t* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
        const float ink[3] = {color.r, color.g, color.b};
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] * (1 - a) + ink[k] * 255.0f * a));
      }
    }
    stbtt_FreeBitmap(glyph, nullptr);
    // The pen keeps its fraction from glyph to glyph and is rounded just for placing, so rounding
    // errors do not add up along the text.
    pen += advance * scale;
    if (i + 1 < text.size()) pen += scale * stbtt_GetCodepointKernAdvance(info, c, static_cast<unsigned char>(text[i + 1]));
  }
  return static_cast<int>(std::lround(pen)) - x;
}

}  // namespace busway
