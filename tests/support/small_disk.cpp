/*
 * Gives a test a real full disk by mounting a tmpfs of limited size on a fresh folder and filling
 * it with one file. When either step of the setup fails, the object stays unmounted and keeps the
 * system's reason.
 */
#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace busway::testing {
namespace {
constexpr const char* kFiller = ".filler";
}

SmallDisk::SmallDisk(int kib) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "busway-disk-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    reason_ = std::string("no folder to mount on: ") + std::strerror(errno);
    return;
  }
  // Set only once the folder exists, because the destructor removes whatever path_ names.
  path_ = tmpl;
  std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
  if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    reason_ = std::string("cannot mount a small tmpfs for a full-disk test here: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // Unmounts before deleting the folder, which is busy until then. MNT_DETACH succeeds even with
  // files still open.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void SmallDisk::Fill() {
  int fd = ::open(File(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::vector<char> page(4096, 'x');
  // Page by page, then byte by byte into whatever the last page left.
  while (::write(fd, page.data(), page.size()) > 0) {
  }
  while (::write(fd, page.data(), 1) > 0) {
  }
  ::close(fd);
}

void SmallDisk::Free() { ::unlink(File(kFiller).c_str()); }

}  // namespace busway::testing
