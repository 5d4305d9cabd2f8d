/*
 * Keeps the display choices in the preferences and holds no copy of them. A toggle or size step
 * reads the stored mode, writes the changed key, then has ApplyStored read everything back for the
 * screen. The write must come first, or the screen would get the old mode.
 */
#include "game/state/display_settings.h"

#include <iterator>

#include "engine/core/preferences.h"
#include "game/state/pref_keys.h"

namespace busway::DisplaySettings {
namespace {

void SizeInUse(int& width, int& height) {
  DisplayMode mode = Stored();
  width = mode.width > 0 ? mode.width : Screen::width();
  height = mode.height > 0 ? mode.height : Screen::height();
}

}  // namespace

DisplayMode Stored() {
  DisplayMode mode;
  mode.fullScreen = PlayerPrefs::GetInt(PrefKeys::Fullscreen, 0) == 1;
  mode.vSync = PlayerPrefs::GetInt(PrefKeys::VSync, 1) != 0;
  // A lone width or height is ignored, so half a pair is not mixed into the mode.
  if (PlayerPrefs::HasKey(PrefKeys::WindowWidth) && PlayerPrefs::HasKey(PrefKeys::WindowHeight)) {
    mode.width = PlayerPrefs::GetInt(PrefKeys::WindowWidth);
    mode.height = PlayerPrefs::GetInt(PrefKeys::WindowHeight);
  }
  return mode;
}

void ApplyStored() { Screen::SetDisplayMode(Stored()); }

bool ToggleFullscreen() {
  bool on = !Stored().fullScreen;
  PlayerPrefs::SetInt(PrefKeys::Fullscreen, on ? 1 : 0);
  ApplyStored();
  return on;
}

bool ToggleVSync() {
  bool on = !Stored().vSync;
  PlayerPrefs::SetInt(PrefKeys::VSync, on ? 1 : 0);
  ApplyStored();
  return on;
}

std::string NextWindowSize() {
  int width = 0, height = 0;
  SizeInUse(width, height);
  size_t next = 0;
  constexpr size_t kCount = std::size(kSizes);
  for (size_t i = 0; i < kCount; ++i) {
    if (kSizes[i][0] == width && kSizes[i][1] == height) {
      next = (i + 1) % kCount;
      break;
    }
    // Compares areas, so kSizes must stay in ascending area: 1366x768 (1,049,088 pixels) passes
    // 1280x720 and picks 1600x900. A size above 1920x1080 matches nothing and leaves next at 0,
    // which is 800x600.
    if (kSizes[i][0] * kSizes[i][1] > width * height) {
      next = i;
      break;
    }
  }
  PlayerPrefs::SetInt(PrefKeys::WindowWidth, kSizes[next][0]);
  PlayerPrefs::SetInt(PrefKeys::WindowHeight, kSizes[next][1]);
  ApplyStored();
  return WindowSizeLabel();
}

std::string WindowSizeLabel() {
  int width = 0, height = 0;
  SizeInUse(width, height);
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace busway::DisplaySettings
