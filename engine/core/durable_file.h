#pragma once
// Crash-safe replacement of a small file: the new contents go to a fresh
// temporary beside PATH (PATH.tmp-XXXXXX, made with O_EXCL, so a link or a
// file already there is never written through or replaced), which is synced,
// renamed over PATH, and then the folder is synced, so a crash at any point
// leaves either the old file or the new one, never a torn one.

#include <string>
#include <string_view>

namespace busway {

struct DurableWriteResult {
  bool ok = true;
  std::string failedPath;  // the file the failing step was on (the temporary or PATH)
  int error = 0;           // errno of that step
  std::string reason;      // set instead of `error` when the step was refused by us

  explicit operator bool() const { return ok; }
  // "PATH: reason", for log lines.
  std::string What() const;
  // The reason alone: the same for every try that fails the same way (the
  // temporary's name changes from try to try).
  std::string Cause() const;
};

enum class ExistingTarget {
  // A link at PATH is replaced by the file (never followed), and missing
  // folders are made: the game's own files in its data folder, where a planted
  // link must not send the write elsewhere nor stop every save.
  ReplaceLink,
  // Only a regular file at PATH is replaced, in a folder that must exist: a
  // path named by the user, where a link or a device node is something of
  // theirs the tool must not replace, and a mistyped folder is an error.
  RegularOnly,
};

// Devices, fifos, sockets and folders at PATH are refused either way.
DurableWriteResult WriteFileDurably(const std::string& path, std::string_view contents,
                                    ExistingTarget existing = ExistingTarget::ReplaceLink);

// Removes the temporaries of writes to PATH that a crash cut short (regular
// files and links only; the link itself, never what it points to). Returns how
// many went.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace busway
