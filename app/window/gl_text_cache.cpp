#include "app/window/gl_text_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/window/gl_texture_cache.h"

namespace busway {
namespace {

constexpr uint64_t kKeepFrames = 120;
constexpr size_t kMaxFontBytes = 32u << 20;

// Checked as every file the game opens is (a regular file, within a size),
// then handed to SDL_ttf as the opened file, which it reads as glyphs are
// needed: read whole, the two fonts held 1.4 MB for the run. The checks are
// made on the file opened, so what is read is what was checked.
TTF_Font* OpenFont(const char* path, std::string& why) {
  why.clear();
  // Non-blocking, so that opening a fifo nobody writes to returns at once.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxFontBytes) {
    why = std::to_string(info.st_size) + " bytes, more than " + std::to_string(kMaxFontBytes);
  }
  if (!why.empty()) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);  // closes the file with the font
  if (!stream) {
    why = SDL_GetError();
    std::fclose(file);
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFontRW(stream, 1, 32);
  if (!font) why = TTF_GetError();
  return font;
}
constexpr int kMaxPixelSize = 512;

// The box around the pixels that are not wholly see-through: a line's
// height leaves room above and below its glyphs, and a wrapped line is as
// wide as the wrap, which the interface need not lay over the scene.
void FindInk(const SDL_Surface& rgba, GlText& text) {
  text.inkX0 = rgba.w, text.inkY0 = rgba.h, text.inkX1 = 0, text.inkY1 = 0;
  const auto* rows = static_cast<const unsigned char*>(rgba.pixels);
  for (int y = 0; y < rgba.h; ++y) {
    const unsigned char* row = rows + static_cast<ptrdiff_t>(y) * rgba.pitch;
    for (int x = 0; x < rgba.w; ++x) {
      if (row[x * 4 + 3] == 0) continue;  // RGBA32: alpha last in memory
      text.inkX0 = std::min(text.inkX0, x), text.inkX1 = std::max(text.inkX1, x + 1);
      text.inkY0 = std::min(text.inkY0, y), text.inkY1 = std::max(text.inkY1, y + 1);
    }
  }
  if (text.inkX0 >= text.inkX1) text.inkX0 = text.inkY0 = text.inkX1 = text.inkY1 = 0;
}

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

GlTextCache::GlTextCache() {
  // Counted by SDL_ttf: each cache starts and stops it once.
  if (TTF_Init() != 0) {
    std::cerr << "busway: cannot start the font renderer: " << TTF_GetError() << "\n";
    return;
  }
  initialised_ = true;
  std::string why;
  regular_ = OpenFont(kRegularFont, why);
  if (!regular_) {
    std::cerr << "busway: cannot open the font " << kRegularFont << " (" << why
              << "); texts will not show. Install fonts-dejavu-core.\n";
    return;
  }
  bold_ = OpenFont(kBoldFont, why);
  if (!bold_) bold_ = regular_;
}

GlTextCache::~GlTextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.text.id);
  if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (initialised_) TTF_Quit();
}

const GlText& GlTextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
  if (!ok() || text.empty()) return none_;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The text goes last, so a slash inside it cannot be mistaken for a separator: "Go" at size 32,
  // bold, width 200, centred gives 32/b/200/1/Go.
  std::string key = std::to_string(pixelSize) + '/' + (bold ? 'b' : 'r') + '/' + std::to_string(wrapWidth) + '/' +
                    std::to_string(static_cast<int>(align)) + '/' + text;
  auto it = entries_.find(key);
  // A failed render is stored too, with id 0, so it is not retried every frame. The returned
  // reference survives the map growing, but not EndFrame erasing the entry.
  if (it == entries_.end()) it = entries_.emplace(key, Entry{Render(text, pixelSize, bold, wrapWidth, align), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.text;
}

GlText GlTextCache::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
  TTF_Font* font = bold ? bold_ : regular_;
  TTF_SetFontSize(font, pixelSize);
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!rendered) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return {};
  GlText out{GlTextureCache::Upload(rgba->w, rgba->h, rgba->pixels, rgba->pitch), rgba->w, rgba->h};
  FindInk(*rgba, out);
  SDL_FreeSurface(rgba);
  return out;
}

Vector2 GlTextCache::Measure(const std::string& text, int pixelSize, bool bold) {
  if (!ok()) return {};
  TTF_Font* font = bold ? bold_ : regular_;
  TTF_SetFontSize(font, std::clamp(pixelSize, 1, kMaxPixelSize));
  int widest = 0, lines = 0;
  size_t start = 0;
  // The <= lets an empty text count as one line, and a trailing newline add an empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  float height = static_cast<float>(TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font));
  return {static_cast<float>(widest), height};
}

void GlTextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used at frame 10 is kept while frame_ is at most 130 and freed at 131.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.text.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace busway
