/*
 * Works out where a run keeps its state and where it reads its shipped data, from the command
 * line, the environment and the program's own location. Candidate asset folders are recognised by
 * a config.json inside them. Nothing is created here; the result is only paths.
 */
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

// The error_code overload makes a folder that cannot be read count as not holding the data,
// instead of throwing.
bool HoldsShippedData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "config.json", ec);
}
}  // namespace

std::string InstalledDataBeside(const std::string& executable) {
  if (executable.empty()) return "";
  // Two steps up from the program: /usr/bin/busway gives /usr, then /usr/share/busway.
  fs::path share = fs::path(executable).parent_path().parent_path() / "share" / "busway";
  return HoldsShippedData(share) ? share.string() : "";
}

std::string FindAssets(const std::string& executable) {
  std::string fromEnv = Env("BUSWAY_ASSETS");
  // Taken as given, without looking for config.json, so a wrong path is not replaced by a later
  // candidate.
  if (!fromEnv.empty()) return fromEnv;
  // An installed copy uses the data installed with it, even where the source
  // tree it was built from is still around (and may have moved on).
  std::string beside = InstalledDataBeside(executable);
  if (!beside.empty()) return beside;
  for (const char* candidate : {BUSWAY_SOURCE_DATA_DIR, BUSWAY_INSTALLED_DATA_DIR}) {
    if (HoldsShippedData(candidate)) return candidate;
  }
  // Reached when no candidate matched; the caller still gets a path to name in its messages.
  return BUSWAY_SOURCE_DATA_DIR;
}

std::string RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "" : self.string();
}

DataFolders ResolveDataFolders(const std::string& dataDirOption) {
  DataFolders f;
  if (!dataDirOption.empty()) {
    f.data = dataDirOption;
    f.cache = (fs::path(dataDirOption) / "cache").string();
  } else {
    // Each variable is looked up separately, so setting one leaves the other at its default under
    // the home folder.
    std::string xdgData = Env("XDG_DATA_HOME");
    std::string xdgCache = Env("XDG_CACHE_HOME");
    f.data = ((xdgData.empty() ? fs::path(Home()) / ".local/share" : fs::path(xdgData)) / "busway").string();
    f.cache = ((xdgCache.empty() ? fs::path(Home()) / ".cache" : fs::path(xdgCache)) / "busway").string();
  }
  f.assets = FindAssets(RunningExecutable());
  return f;
}

}  // namespace busway
