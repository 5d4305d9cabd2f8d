#include "app/window/screenshot.h"

#include <iostream>
#include <vector>

#include "app/runtime/png_file.h"
#include "app/window/gl.h"

namespace busway {

bool SaveScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL reads bottom row first; a PNG stores the top row first.
  int stride = width * 4;
  const unsigned char* lastRow = pixels.data() + static_cast<size_t>(height - 1) * stride;
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no transparency
  std::string why;
  if (!WritePngFile(path, width, height, 4, lastRow, -stride, &why)) {
    std::cerr << "busway: cannot write the screenshot " << why << "\n";
    return false;
  }
  return true;
}

}  // namespace busway
