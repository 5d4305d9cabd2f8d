// The module's side: hands the program's call to the window. Its engine calls
// bind to the program's own copies (the program exports its symbols), so both
// share one world, one log and one set of preferences.

#include <type_traits>

#include "app/window/window_app.h"
#include "app/window_module/window_module.h"

extern "C" __attribute__((visibility("default"))) int busway_run_windowed(const busway::LaunchOptions& options,
                                                                         const busway::WindowOptions& window,
                                                                         bool hasDisplay) {
  return busway::RunWindowed(options, window, hasDisplay);
}

// The program checks the entry's type against this at compile time.
static_assert(std::is_same_v<decltype(&busway_run_windowed), busway::WindowModuleEntry>);
