#pragma once
// Writes a picture as a PNG file: encoded in memory first, then written in one
// durable step, so a full disk leaves no cut picture behind and is reported.
// The path is the user's: only a regular file there is replaced, never a link
// or a device node.

#include <cstdint>
#include <string>

namespace busway {

// `pixels` starts at the top row; `stride` is the bytes from one row to the
// next (negative to walk a bottom-up buffer). False with the reason in `error`.
bool WritePngFile(const std::string& path, int width, int height, int channels, const uint8_t* pixels, int stride,
                  std::string* error);

}  // namespace busway
