/*
 * Replaces a file as a whole by filling a sibling temporary and renaming it over the target, and
 * clears away siblings that an interrupted write left behind. The target is examined before the
 * temporary is created, and a failure up to and including the rename leaves it as it was. The
 * cleanup knows leftovers by name alone, so the writer and the cleanup must agree on the tag and
 * the six-character suffix.
 */
#include "engine/core/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace busway {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporaryTag = ".tmp";

// write may take fewer bytes than offered, so `off` carries the progress: if 4 of 10 bytes go
// through, the next call offers the last 6. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  // A bare name such as "save.dat" has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Empty when PATH may be replaced.
std::string RefusalOfTarget(const std::string& path, ExistingTarget existing) {
  struct stat info {};
  // A failed lstat, normally because nothing is there yet, counts as permission; any real trouble
  // with the path surfaces in the later steps.
  if (::lstat(path.c_str(), &info) != 0) return {};
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode) && existing == ExistingTarget::ReplaceLink) return {};
  if (S_ISLNK(info.st_mode)) return "a link, not a regular file; not replaced";
  if (S_ISDIR(info.st_mode)) return "a folder; not replaced";
  return "not a regular file (a device, fifo or socket); not replaced";
}
}  // namespace

std::string DurableWriteResult::What() const { return failedPath + ": " + Cause(); }
std::string DurableWriteResult::Cause() const { return reason.empty() ? std::strerror(error) : reason; }

DurableWriteResult WriteFileDurably(const std::string& path, std::string_view contents, ExistingTarget existing) {
  fs::path target(path);
  std::error_code ec;
  // `ec` is not looked at: if the folder could not be made, mkostemp fails and reports it.
  if (existing == ExistingTarget::ReplaceLink && target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
  }
  if (std::string why = RefusalOfTarget(path, existing); !why.empty()) return {false, path, 0, why};
  // A fresh name made with O_EXCL: whatever already lies beside PATH (a link
  // planted at the temporary name, a file of the user's) is left alone.
  std::string tmp = path + std::string(kTemporaryTag) + "-XXXXXX";
  // mkostemp overwrites the X's in place, so from here on `tmp` holds the real name.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return {false, path + std::string(kTemporaryTag), errno, {}};
  // mkostemp creates the file readable by its owner only, hence the fchmod. The fsync must come
  // before the rename, or after a power loss the new name could lead to contents that never
  // reached the disk.
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno.
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  std::string failedPath = tmp;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
    failedPath = path;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return {false, failedPath, error, {}};
  }
  // The rename is done; a folder that cannot be synced only weakens the
  // guarantee against power loss, it loses nothing now.
  SyncFolder(target.parent_path());
  return {};
}

int RemoveStaleTemporaries(const std::string& path) {
  fs::path target(path);
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string stem = target.filename().string() + std::string(kTemporaryTag);
  // Gathered first and removed afterwards, so the folder does not change under the iterator.
  std::vector<fs::path> stale;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // For "save.dat" the stem is "save.dat.tmp", 12 characters, so a suffixed name must have
    // exactly 19: the stem, a dash and six more.
    std::string name = it->path().filename().string();
    // PATH.tmp (older saves) and PATH.tmp-XXXXXX.
    bool ours = name == stem || (name.size() == stem.size() + 7 && name.rfind(stem + "-", 0) == 0);
    if (!ours) continue;
    std::error_code kind;
    fs::file_status status = it->symlink_status(kind);
    if (kind || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& file : stale) removed += fs::remove(file, ec) ? 1 : 0;
  return removed;
}

}  // namespace busway
