#pragma once
// A decoded picture: 8-bit RGBA, rows top to bottom. What a texture is made from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busway {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

// A tiny file may claim a huge picture; decoding stops before allocating one.
inline constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;
inline constexpr size_t kMaxImageBytes = size_t{64} << 20;

// PNG or JPEG, by the libraries of those formats. Nothing, with the reason in
// `error`, for anything else, a damaged file (a JPEG with corrupt data
// included) or a picture past kMaxImagePixels.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error = nullptr);

}  // namespace busway
