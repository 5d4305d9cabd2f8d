#pragma once
// Saves what was drawn (the back buffer, before the swap) as a PNG.

#include <string>

namespace busway {

// False, with a line on stderr, when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace busway
