#pragma once
// The window lives in a module of its own (busway-window.so), opened only when
// a window is asked for: a headless run then never maps SDL, OpenGL, X11 or
// the sound libraries, nor runs their start-up code.

#include <string>
#include <vector>

#include "app/runtime/launch_options.h"
#include "app/window/window_options.h"

namespace busway {

// The file name of the module, as the build tree and the installed tree hold it.
inline constexpr const char* kWindowModuleName = "busway-window.so";
// The one symbol the module exports for the program to find.
inline constexpr const char* kWindowModuleEntry = "busway_run_windowed";
using WindowModuleEntry = int (*)(const LaunchOptions&, const WindowOptions&, bool hasDisplay);

// Where the module is looked for, first match wins: beside the program (the
// build tree), then LIBDIR/busway under the program's prefix (PREFIX/bin/busway).
std::vector<std::string> WindowModuleCandidates(const std::string& executable, const std::string& libDir);

// RunWindowed, from the module. When the module cannot be opened, says why on
// stderr and answers kNoWindow (the caller runs headless), or 2 when a
// screenshot was asked for, as RunWindowed does without a window.
int RunWindowedFromModule(const LaunchOptions& options, const WindowOptions& window, bool hasDisplay);

}  // namespace busway
