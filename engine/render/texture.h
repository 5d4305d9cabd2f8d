#pragma once
// Texture: an RGBA8 image in memory (downloaded adverts, UI pictures). Rows run
// top to bottom, four bytes a pixel. A painted texture knows its size up front
// and paints its pixels the first time they are read (drawn, or looked at),
// so a headless run, which draws nothing, never pays for pictures made in
// code. Textures are used on the main thread only.

#include <cstdint>
#include <functional>
#include <memory>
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

  // `paint` fills the texture (cleared to transparent) with SetPixel and Fill
  // when its pixels are first wanted; it runs once.
  static std::shared_ptr<Texture> Painted(int width, int height, std::string name,
                                          std::function<void(Texture&)> paint);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const {
    if (paint_) Paint();
    return pixels_;
  }

  // Outside the image: GetPixel gives clear, SetPixel does nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);

  static constexpr int kMaxSide = 16384;

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  void Paint() const;

  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(Texture&)> paint_;  // until it has run
};

}  // namespace busway
