#pragma once
// The windowed game: boots the runtime on the steady clock and runs the frame
// loop with a window, input, drawing, sound and the advert overlay.

#include "app/runtime/launch_options.h"
#include "app/window/window_options.h"

namespace busway {

// RunWindow's answer when no window could be opened (nothing was started):
// the caller may run headless instead.
inline constexpr int kNoWindow = -1;

// The exit status of the run, or kNoWindow.
int RunWindow(const LaunchOptions& options, const WindowOptions& window);
// RunWindow when there is a display; otherwise, or when the window cannot
// open, says so on stderr and answers kNoWindow, unless a screenshot was asked
// for: with no window to take it from, that is a failure (2).
int RunWindowed(const LaunchOptions& options, const WindowOptions& window, bool hasDisplay);

}  // namespace busway
