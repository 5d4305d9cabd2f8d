/*
 * Finds the window module on disk, opens it and passes the run on to its entry point.
 * RunWindowedFromModule gets the entry from OpenWindowModule, which walks the candidate paths in
 * order; a null entry comes with a reason, which is printed before the exit status is chosen.
 */
#include "app/window_module/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "app/runtime/data_folders.h"
#include "app/window/window_app.h"

namespace busway {

std::vector<std::string> WindowModuleCandidates(const std::string& executable, const std::string& libDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  if (executable.empty()) return found;
  const fs::path bin = fs::path(executable).parent_path();
  found.push_back((bin / kWindowModuleName).string());
  if (!libDir.empty()) {
    // A relative libDir hangs off the parent of the program's folder: /usr/bin/busway with "lib"
    // gives /usr/lib/busway/busway-window.so.
    const fs::path lib = fs::path(libDir).is_absolute() ? fs::path(libDir) : bin.parent_path() / libDir;
    found.push_back((lib / "busway" / kWindowModuleName).string());
  }
  return found;
}

namespace {

// The module stays open for the rest of the run: its code may sit on the
// stack of an exit handler (SDL's atexit, a thread it left).
WindowModuleEntry OpenWindowModule(std::string& why) {
  for (const std::string& path : WindowModuleCandidates(RunningExecutable(), BUSWAY_INSTALL_LIBDIR)) {
    // Only an absent file moves the search on; one that exists but fails to open, or lacks the
    // entry, ends it with that reason.
    if (!std::filesystem::exists(path)) continue;
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, not at its first
    // call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      why = dlerror();
      return nullptr;
    }
    if (void* entry = dlsym(module, kWindowModuleEntry)) return reinterpret_cast<WindowModuleEntry>(entry);
    why = path + " has no " + kWindowModuleEntry;
    return nullptr;
  }
  why = std::string(kWindowModuleName) + " is neither beside the program nor under its prefix";
  return nullptr;
}

}  // namespace

int RunWindowedFromModule(const LaunchOptions& options, const WindowOptions& window, bool hasDisplay) {
  std::string why;
  if (WindowModuleEntry run = OpenWindowModule(why)) return run(options, window, hasDisplay);
  std::cerr << "busway: the window cannot be opened: " << why << "\n";
  if (!window.screenshot.empty()) return 2;
  std::cerr << "busway: running the headless demo instead\n";
  return kNoWindow;
}

}  // namespace busway
