/*
 * Checks that the buffer covers width x height pixels, then hands it to the runtime's PNG writer
 * as three channels with tightly packed rows.
 */
#include "app/tools/png_file.h"

#include "app/runtime/png_file.h"

namespace busway {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    if (error) *error = path + ": no picture to write";
    return false;
  }
  return WritePngFile(path, width, height, 3, rgb.data(), width * 3, error);
}

}  // namespace busway
