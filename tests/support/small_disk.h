#pragma once
// A disk of a few pages for one test, to see what the game does when a disk
// fills up: a tmpfs mounted on a fresh folder, unmounted at the end. Mounting
// needs root (CAP_SYS_ADMIN); where the machine refuses, `reason()` says why
// and the test skips:
//
//   testing::SmallDisk disk;
//   if (!disk.mounted()) GTEST_SKIP() << disk.reason();
//   disk.Fill();   // every write that needs a new page now fails

#include <string>

namespace busway::testing {

class SmallDisk {
 public:
  explicit SmallDisk(int kib = 64);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Takes every free page with one filler file; Free gives them back.
  void Fill();
  void Free();

 private:
  std::string path_;
  std::string reason_;
  bool mounted_ = false;
};

}  // namespace busway::testing
