/*
 * Holds an image as a flat byte array and reads, writes and fills it, painting it on demand.
 * Methods that touch pixels run a waiting painter first, so the painter cannot later overwrite
 * what they wrote. A refused size or buffer leaves width and height at 0, and then the range
 * checks in GetPixel and SetPixel turn every coordinate away.
 */
#include "engine/render/texture.h"

#include <cmath>

#include "engine/core/log.h"

namespace busway {
namespace {
bool SizeOk(int width, int height, const std::string& name) {
  if (width > 0 && height > 0 && width <= Texture::kMaxSide && height <= Texture::kMaxSide) return true;
  Log::Error("Texture \"" + name + "\": size " + std::to_string(width) + "x" + std::to_string(height) +
             " is not between 1 and " + std::to_string(Texture::kMaxSide) + "; the texture stays empty");
  return false;
}
// Clamping first keeps the result within 0..255; rounding makes 0.5 (127.5) into 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) {
  if (!SizeOk(width, height, name_)) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name) : name_(std::move(name)) {
  if (!SizeOk(width, height, name_)) return;
  // A 2x2 image needs 2 * 2 * 4 = 16 bytes.
  size_t expected = static_cast<size_t>(width) * height * 4;
  if (rgba.size() != expected) {
    Log::Error("Texture \"" + name_ + "\": " + std::to_string(rgba.size()) + " bytes of pixels for " +
               std::to_string(width) + "x" + std::to_string(height) + " RGBA (needs " + std::to_string(expected) +
               "); the texture stays empty");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::string name, std::function<void(Texture&)> paint) {
  auto texture = std::make_shared<Texture>(width, height, std::move(name));
  // An empty texture has no pixels to paint, so its painter is dropped and never runs.
  if (!texture->empty()) texture->paint_ = std::move(paint);
  return texture;
}

void Texture::Paint() const {
  // Taken first: the painter's own SetPixel calls must not paint again.
  auto paint = std::move(paint_);
  // A moved-from std::function may still hold something, so it is cleared explicitly for the
  // paint_ tests.
  paint_ = nullptr;
  paint(const_cast<Texture&>(*this));
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  if (paint_) Paint();
  // Rows are stored one after another: in an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (paint_) Paint();
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

void Texture::Fill(const Color& color) {
  if (paint_) Paint();
  const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
}

}  // namespace busway
