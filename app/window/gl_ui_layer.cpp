#include "app/window/gl_ui_layer.h"

#include <algorithm>
#include <cmath>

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
  Fit(width, height);
  if (!unavailable_) Arrange(items);
  if (unavailable_) {
    for (const UiItem& item : items) paint(item);
    return;
  }
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!plan_.blocks.empty() && Dirty(items, x0, y0, x1, y1)) Repaint(items, x0, y0, x1, y1, paint);
  last_ = items;
  composited_ = 0;
  if (!plan_.blocks.empty()) Composite();
}

// A new window size lays the blocks out afresh.
void GlUiLayer::Fit(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  plan_ = {};
  whole_ = true;
  tiles_.assign(static_cast<size_t>((width + kTile - 1) / kTile) * ((height + kTile - 1) / kTile), 0);
}

TileRect GlUiLayer::TilesOf(const UiItem& item) const {
  const int columns = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
  TileRect t{std::max(item.x0, 0) / kTile, std::max(item.y0, 0) / kTile, (std::min(item.x1, width_) - 1) / kTile + 1,
             (std::min(item.y1, height_) - 1) / kTile + 1};
  t.c1 = std::min(t.c1, columns), t.r1 = std::min(t.r1, rows);
  return t;
}

// The blocks the items lie in. They are kept while they still hold every
// item and are not more than twice what the items need: what they hold stays
// painted. Otherwise they are laid out again and painted whole.
void GlUiLayer::Arrange(const std::vector<UiItem>& items) {
  bool moved = whole_ || items.size() != last_.size();
  for (size_t i = 0; !moved && i < items.size(); ++i) {
    const UiItem &a = items[i], &b = last_[i];
    moved = a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1;
  }
  if (!moved) return;
  itemTiles_.clear();
  for (const UiItem& item : items) itemTiles_.push_back(TilesOf(item));
  UiAtlasPlan fresh = UiAtlasPlan::For(itemTiles_, (width_ + kTile - 1) / kTile);
  if (!whole_ && plan_.HoldsAll(itemTiles_) && fresh.area() * 2 >= plan_.area()) return;
  plan_ = std::move(fresh);
  whole_ = true;
  if (!plan_.blocks.empty()) Reserve(plan_.columns * kTile, plan_.rows * kTile);
}

// The texture, at least `width` x `height`, made again when it is too small
// or more than twice too big; false (and the layer given up) when the driver
// cannot draw into it.
bool GlUiLayer::Reserve(int width, int height) {
  if (texture_ && width == textureWidth_ && height <= textureHeight_ && height * 2 > textureHeight_) return true;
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
  textureWidth_ = width;
  textureHeight_ = height;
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

// Each block the box meets is painted where it meets it. A block's pixels
// sit in the texture at an offset of whole pixels from where they show, so
// the items are painted in window coordinates through a viewport moved by
// that offset: each lands on the same pixels it would on the window.
void GlUiLayer::Repaint(const std::vector<UiItem>& items, int x0, int y0, int x1, int y1, const Painter& paint) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  // Kept premultiplied by its cover, so the layer lays over the scene as the
  // items would have, one over the other.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UiBlock& block : plan_.blocks) {
    int bx0 = std::max(x0, block.window.c0 * kTile), by0 = std::max(y0, block.window.r0 * kTile);
    int bx1 = std::min(x1, block.window.c1 * kTile), by1 = std::min(y1, block.window.r1 * kTile);
    if (bx0 >= bx1 || by0 >= by1) continue;
    int dx = (block.atlasColumn - block.window.c0) * kTile, dy = (block.atlasRow - block.window.r0) * kTile;
    glViewport(dx, dy, width_, height_);
    glScissor(bx0 + dx, by0 + dy, bx1 - bx0, by1 - by0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const UiItem& item : items) {
      if (Meets(item, bx0, by0, bx1, by1)) paint(item);
    }
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  whole_ = false;
}

// The tiles any item touches, in one draw, runs of neighbours as one quad,
// each showing its block's pixels from the texture.
void GlUiLayer::Composite() {
  const int columns = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
  std::fill(tiles_.begin(), tiles_.end(), 0);
  for (const TileRect& t : itemTiles_) {
    if (t.area() <= 0) continue;
    int block = plan_.BlockOf(t) + 1;
    for (int r = t.r0; r < t.r1; ++r) std::fill_n(tiles_.begin() + r * columns + t.c0, t.c1 - t.c0, block);
  }
  glViewport(0, 0, width_, height_);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float tw = static_cast<float>(textureWidth_), th = static_cast<float>(textureHeight_);
  auto quad = [&](const Span& span, int rowEnd) {
    const UiBlock& block = plan_.blocks[static_cast<size_t>(span.block - 1)];
    const float dx = static_cast<float>((block.atlasColumn - block.window.c0) * kTile);
    const float dy = static_cast<float>((block.atlasRow - block.window.r0) * kTile);
    float x0 = static_cast<float>(span.c0 * kTile), x1 = std::min(w, static_cast<float>(span.c1 * kTile));
    float y0 = static_cast<float>(span.r0 * kTile), y1 = std::min(h, static_cast<float>(rowEnd * kTile));
    composited_ += std::lround((x1 - x0) * (y1 - y0));
    glTexCoord2f((x0 + dx) / tw, (y0 + dy) / th); glVertex2f(x0, y0);
    glTexCoord2f((x1 + dx) / tw, (y0 + dy) / th); glVertex2f(x1, y0);
    glTexCoord2f((x1 + dx) / tw, (y1 + dy) / th); glVertex2f(x1, y1);
    glTexCoord2f((x0 + dx) / tw, (y1 + dy) / th); glVertex2f(x0, y1);
  };
  // A run of squares the row below also has, end to end, grows into one
  // rectangle: the software renderer sets up each triangle it is given, so a
  // row of buttons is one quad rather than a strip of them. Blocks never
  // touch, so a run lies in one block.
  glBegin(GL_QUADS);
  open_.clear();
  for (int r = 0; r <= rows; ++r) {
    next_.clear();
    for (int c = 0; r < rows && c < columns;) {
      int block = tiles_[static_cast<size_t>(r) * columns + c];
      if (!block) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && tiles_[static_cast<size_t>(r) * columns + end]) ++end;
      auto same = std::find_if(open_.begin(), open_.end(), [&](const Span& s) { return s.c0 == c && s.c1 == end; });
      next_.push_back(same != open_.end() ? *same : Span{c, end, r, block});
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
