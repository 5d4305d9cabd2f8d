/*
 * Encodes pixels into a string through the encoder's callback, then hands the whole string to the
 * durable writer.
 */
#include "app/runtime/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/durable_file.h"

namespace busway {
namespace {
// Appends, so the result is complete however many pieces the encoder delivers.
void Collect(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

bool WritePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int stride,
                  std::string* error) {
  std::string encoded;
  if (width <= 0 || height <= 0 ||
      !stbi_write_png_to_func(Collect, &encoded, width, height, channels, pixels, stride)) {
    if (error) *error = path + ": the picture cannot be encoded";
    return false;
  }
  // Reached only with a complete encoding, so a failed one leaves the file already at the path
  // untouched.
  DurableWriteResult written = WriteFileDurably(path, encoded, ExistingTarget::RegularOnly);
  if (!written) {
    if (error) *error = written.What();
    return false;
  }
  return true;
}

}  // namespace busway
