#pragma once
// Pixels the interface can show: decoded downloads and pictures made in code.
// RGBA, 8 bits a channel, top row first.

#include <cstdint>
#include <string>
#include <vector>

namespace busway {

class Texture2D {
 public:
  // A pixel buffer of the wrong length is replaced by a transparent one of the
  // stated size, with a warning.
  Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba = {});

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::string name_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace busway
