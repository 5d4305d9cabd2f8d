#pragma once
// The tools' pictures written as PNG files (through stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace busway {

// `rgb` holds width x height pixels, three bytes each, top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace busway
