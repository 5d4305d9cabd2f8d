#pragma once
// Texture: an RGBA8 image in memory (downloaded adverts, UI pictures). Rows run
// top to bottom, four bytes a pixel.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace busway {

class Texture {
 public:
  Texture() = default;
  // Sizes that are not positive, or too large to hold, make an empty texture
  // and log an error.
  Texture(int width, int height, std::string name = {});
  // Takes ready pixels; a buffer whose size does not match width x height x 4
  // makes an empty texture and logs an error.
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Outside the image: GetPixel gives clear, SetPixel does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);

  static constexpr int kMaxSide = 16384;

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace busway
