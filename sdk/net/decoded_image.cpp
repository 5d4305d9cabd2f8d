#include "sdk/net/decoded_image.h"

#include <cstring>
#include <limits>

// Static: another module of the program may carry its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace busway {

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<DecodedImage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("empty body, not an image");
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("too large to decode");
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    return fail(std::string("not an image (PNG, JPEG, BMP or GIF): ") + stbi_failure_reason());
  }
  if (w <= 0 || h <= 0 || int64_t{w} * h > kMaxImagePixels) {
    return fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("damaged image: ") + stbi_failure_reason());
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace busway
