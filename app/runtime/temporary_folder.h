#pragma once
// A folder made for one run and removed with everything in it afterwards: the
// data folder of a run that must not touch the player's progress.

#include <string>

namespace busway {

class TemporaryFolder {
 public:
  // Made under the system's temporary folder as PREFIX-XXXXXX; path() is
  // empty when it could not be made.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace busway
