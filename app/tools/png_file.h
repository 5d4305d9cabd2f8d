#pragma once
// The tools' pictures written as PNG files, durably (app/runtime/png_file.h):
// a full disk leaves no cut picture, and only a regular file is replaced.

#include <cstdint>
#include <string>
#include <vector>

namespace busway {

// `rgb` holds width x height pixels, three bytes each, top row first. False
// with the reason ("PATH: why") in `error` when the picture was not written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string* error = nullptr);

}  // namespace busway
