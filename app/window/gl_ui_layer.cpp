#include "app/window/gl_ui_layer.h"

#include <algorithm>

#include "engine/core/log.h"

namespace busway {
namespace {
constexpr int kTile = 8;  // pixels a side of the squares the layer is laid over the scene in

bool Meets(const UiItem& item, int x0, int y0, int x1, int y1) {
  return item.x0 < x1 && item.x1 > x0 && item.y0 < y1 && item.y1 > y0;
}
}  // namespace

GlUiLayer::~GlUiLayer() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlUiLayer::Present(const std::vector<UiItem>& items, int width, int height, const Painter& paint) {
  if (width <= 0 || height <= 0) return;
  if (!Fit(width, height)) {
    for (const UiItem& item : items) paint(item);
    return;
  }
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (Dirty(items, x0, y0, x1, y1)) Repaint(items, x0, y0, x1, y1, paint);
  last_ = items;
  Composite(items);
}

// The layer's texture at the window's size, made again when the size changes.
bool GlUiLayer::Fit(int width, int height) {
  if (unavailable_) return false;
  if (framebuffer_ && width == width_ && height == height_) return true;
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Laid over the window pixel for pixel: nothing to smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Warning("The interface is drawn straight onto the window: no framebuffer to keep it in");
    unavailable_ = true;
    return false;
  }
  width_ = width;
  height_ = height;
  whole_ = true;
  tiles_.assign(static_cast<size_t>((width + kTile - 1) / kTile) * ((height + kTile - 1) / kTile), 0);
  return true;
}

// The pixels to paint again: where an item differs from the one drawn in its
// place last frame, both where it was and where it is now.
bool GlUiLayer::Dirty(const std::vector<UiItem>& items, int& x0, int& y0, int& x1, int& y1) const {
  if (whole_ || items.size() != last_.size()) {
    x0 = y0 = 0;
    x1 = width_;
    y1 = height_;
    return true;
  }
  x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  auto take = [&](const UiItem& item) {
    x0 = std::min(x0, item.x0), y0 = std::min(y0, item.y0);
    x1 = std::max(x1, item.x1), y1 = std::max(y1, item.y1);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == last_[i]) continue;
    take(items[i]);
    take(last_[i]);
  }
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  return x0 < x1 && y0 < y1;
}

void GlUiLayer::Repaint(const std::vector<UiItem>& items, int x0, int y0, int x1, int y1, const Painter& paint) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Kept premultiplied by its cover, so the layer lays over the scene as the
  // items would have, one over the other.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiItem& item : items) {
    if (Meets(item, x0, y0, x1, y1)) paint(item);
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  whole_ = false;
}

// The tiles any item touches, in one draw, runs of neighbours as one quad.
void GlUiLayer::Composite(const std::vector<UiItem>& items) {
  const int columns = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
  std::fill(tiles_.begin(), tiles_.end(), 0);
  for (const UiItem& item : items) {
    int c0 = std::max(item.x0, 0) / kTile, c1 = std::min((item.x1 - 1) / kTile, columns - 1);
    int r0 = std::max(item.y0, 0) / kTile, r1 = std::min((item.y1 - 1) / kTile, rows - 1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) tiles_[static_cast<size_t>(r) * columns + c] = 1;
    }
  }
  glViewport(0, 0, width_, height_);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  auto quad = [&](const Span& span, int rowEnd) {
    float x0 = static_cast<float>(span.c0 * kTile), x1 = std::min(w, static_cast<float>(span.c1 * kTile));
    float y0 = static_cast<float>(span.r0 * kTile), y1 = std::min(h, static_cast<float>(rowEnd * kTile));
    glTexCoord2f(x0 / w, y0 / h); glVertex2f(x0, y0);
    glTexCoord2f(x1 / w, y0 / h); glVertex2f(x1, y0);
    glTexCoord2f(x1 / w, y1 / h); glVertex2f(x1, y1);
    glTexCoord2f(x0 / w, y1 / h); glVertex2f(x0, y1);
  };
  // A run of squares the row below also has, end to end, grows into one
  // rectangle: the software renderer sets up each triangle it is given, so a
  // row of buttons is one quad rather than a strip of them.
  glBegin(GL_QUADS);
  open_.clear();
  for (int r = 0; r <= rows; ++r) {
    next_.clear();
    for (int c = 0; r < rows && c < columns;) {
      if (!tiles_[static_cast<size_t>(r) * columns + c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && tiles_[static_cast<size_t>(r) * columns + end]) ++end;
      auto same = std::find_if(open_.begin(), open_.end(), [&](const Span& s) { return s.c0 == c && s.c1 == end; });
      next_.push_back(same != open_.end() ? *same : Span{c, end, r});
      if (same != open_.end()) same->grows = true;
      c = end;
    }
    for (const Span& span : open_) {
      if (!span.grows) quad(span, r);  // it ends above this row
    }
    std::swap(open_, next_);
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace busway
