#pragma once
// Crash-safe replacement of a small file: the new contents go to PATH.tmp,
// which is synced, renamed over PATH, and then the folder is synced, so a
// crash at any point leaves either the old file or the new one, never a torn
// one. Missing parent folders are made first.

#include <string>
#include <string_view>

namespace busway {

struct DurableWriteResult {
  bool ok = true;
  std::string failedPath;  // the file the failing step was on (PATH.tmp or PATH)
  int error = 0;           // errno of that step

  explicit operator bool() const { return ok; }
  // "PATH: reason", for log lines.
  std::string What() const;
};

DurableWriteResult WriteFileDurably(const std::string& path, std::string_view contents);

}  // namespace busway
