// A downloaded picture, as a hostile server could send it.

#include <cstdint>
#include <string>

#include "sdk/net/decoded_image.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto image = busway::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!image) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  // Widened before multiplying: 65536 by 65536 would overflow a 32-bit int and could slip under
  // the limit.
  FUZZ_CHECK(int64_t{image->width} * image->height <= busway::kMaxImagePixels);
  // Four bytes per pixel with no padding, so a 2 by 3 picture holds 24 bytes.
  FUZZ_CHECK(image->rgba.size() == size_t(image->width) * size_t(image->height) * 4);
  return 0;
}
