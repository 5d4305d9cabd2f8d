#include "app/runtime/data_folders.h"

#include <cstdlib>
#include <filesystem>

namespace busway {
namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : "";
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? "." : home;
}

std::string FindAssets() {
  std::string fromEnv = Env("BUSWAY_ASSETS");
  if (!fromEnv.empty()) return fromEnv;
  for (const char* candidate : {BUSWAY_SOURCE_DATA_DIR, BUSWAY_INSTALLED_DATA_DIR}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return BUSWAY_SOURCE_DATA_DIR;
}
}  // namespace

DataFolders ResolveDataFolders(const std::string& dataDirOption) {
  DataFolders f;
  if (!dataDirOption.empty()) {
    f.data = dataDirOption;
    f.cache = (fs::path(dataDirOption) / "cache").string();
  } else {
    std::string xdgData = Env("XDG_DATA_HOME");
    std::string xdgCache = Env("XDG_CACHE_HOME");
    f.data = ((xdgData.empty() ? fs::path(Home()) / ".local/share" : fs::path(xdgData)) / "busway").string();
    f.cache = ((xdgCache.empty() ? fs::path(Home()) / ".cache" : fs::path(xdgCache)) / "busway").string();
  }
  f.assets = FindAssets();
  return f;
}

}  // namespace busway
