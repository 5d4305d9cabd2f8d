#pragma once
// Texts drawn with SDL_ttf into OpenGL textures. Each string is rendered once
// in white per size, boldness, wrap width and alignment, and tinted when drawn,
// so a fading or recoloured text reuses its texture. Entries not drawn for a
// while are freed: a countdown makes a new string every second.

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/window/gl.h"
#include "engine/core/math.h"

namespace busway {

enum class TextAlign { Left, Center, Right };

struct GlText {
  GLuint id = 0;
  int width = 0, height = 0;  // pixels
  // The pixels any glyph touches, columns [inkX0, inkX1) and rows [inkY0,
  // inkY1) counted from the top; the rest of the picture is see-through.
  int inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;
};

class GlTextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  GlTextCache();
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;
  ~GlTextCache();

  // False when the font could not be opened (texts are then not drawn).
  bool ok() const { return regular_ != nullptr; }
  // `wrapWidth` 0: break lines only at newlines. An empty result for empty text.
  const GlText& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
  // Width and height in pixels, one line per newline, without drawing; 0x0 without a font.
  Vector2 Measure(const std::string& text, int pixelSize, bool bold);
  // Call once a frame.
  void EndFrame();

 private:
  struct Entry {
    GlText text;
    uint64_t lastUsed = 0;
  };
  GlText Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);

  bool initialised_ = false;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t frame_ = 0;
  GlText none_;
};

}  // namespace busway
