#pragma once
// JSON that comes from outside the program: files on disk, servers, caches.
// A document is refused while it is read when it is larger or nested deeper
// than its reader allows, so nothing ever walks it: the JSON library's walkers
// (dump, copy, compare) recurse, and a text nested 100,000 deep would overflow
// the stack of whichever thread touched it. Nothing here throws; every
// refusal is one line that names the member where it happened
// ("hurdles[2].at: number overflow parsing '1e400'").

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace busway {

struct JsonLimits {
  size_t maxBytes = 1u << 20;
  int maxDepth = 32;  // objects and arrays inside each other, the outermost counting 1
};

// False, `out` untouched and the reason in `error`, for anything but one
// whole JSON value within the limits.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string* error, const JsonLimits& limits = {});

enum class FileRead { Ok, Missing, Refused };

// Reads a whole regular file of at most maxBytes. A fifo, device or folder is
// refused without waiting on it, as is a file over the size; Missing when
// nothing is there. The reason goes to `error` (the path is not repeated).
FileRead ReadInputFile(const std::string& path, size_t maxBytes, std::string& out, std::string* error);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF): what the JSON writer can store and read back.
bool IsUtf8(std::string_view text);

}  // namespace busway
