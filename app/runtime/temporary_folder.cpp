/*
 * Ties a uniquely named folder's life to an object's.
 */
#include "app/runtime/temporary_folder.h"

#include <stdlib.h>

#include <filesystem>

namespace busway {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  // mkdtemp replaces the Xs in place, hence a writable string.
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  // The error code keeps a failed removal from throwing.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace busway
