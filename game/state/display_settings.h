#pragma once
// The player's display settings: full screen ("Fullscreen" 0 or 1, F11 too),
// the window's size ("WindowWidth", "WindowHeight"; absent: as the window was
// opened) and vsync ("VSync", 1 when absent). Stored in the preferences and
// handed to the engine's screen, which the window follows.

#include <string>

#include "engine/core/application.h"

namespace busway::DisplaySettings {

// The window sizes the settings panel offers, in the order it steps through them.
inline constexpr int kSizes[][2] = {{800, 600}, {1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}};

DisplayMode Stored();
// What is stored, onto the screen: at start and after every change.
void ApplyStored();
// Each stores its change and applies it; the new state.
bool ToggleFullscreen();
bool ToggleVSync();
// The next offered size after the one in use (the first one larger when the
// size in use is not offered); "1280x720".
std::string NextWindowSize();
// The size in use: the stored one, else the screen's.
std::string WindowSizeLabel();

}  // namespace busway::DisplaySettings
