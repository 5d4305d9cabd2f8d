#pragma once
// Text on an RGB picture, for the tools' images (render-level's title and
// legend), drawn with the system's DejaVu Sans through stb_truetype.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace busway {

class PictureText {
 public:
  // False from ok() when the font cannot be read; Draw then draws nothing.
  PictureText();
  bool ok() const { return !font_.empty(); }
  // Draws `text` with its top-left corner at (x, y), `pixels` high, into an
  // RGB picture `width` pixels wide; returns the width drawn.
  int Draw(std::vector<uint8_t>& rgb, int width, int height, int x, int y, const std::string& text, float pixels,
           const Color& color) const;

 private:
  std::vector<unsigned char> font_;
  std::vector<unsigned char> info_;  // the stbtt_fontinfo, kept opaque here
};

}  // namespace busway
