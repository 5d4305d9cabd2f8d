#pragma once
// Application-level services: quitting, focus and pause, the browser, the
// screen's sleep setting, vibration, graphics quality and the product name.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace busway {

// How the game asks to be shown; the window applies it, headless runs only keep it.
struct DisplayMode {
  int width = 0, height = 0;  // the window's size when not full screen; 0: as it was opened
  bool fullScreen = false;
  bool vSync = true;          // wait for the display's refresh at each frame
  bool operator==(const DisplayMode&) const = default;
};

// What the display driver made of the vsync asked for; a headless run has
// nobody to ask.
enum class VSyncState { NotReported, On, Off, NotAvailable };

struct AppState {
  bool quitRequested = false;
  bool quitHandled = false;
  bool focused = true;
  bool paused = false;
  std::string productName = "Busway";
  std::string identifier = "com.busway.game";
  std::string dataPath;
  int screenWidth = 1920, screenHeight = 1080;
  int sleepTimeout = -2;  // Screen::SystemSetting
  DisplayMode display;
  uint64_t displaySerial = 0;
  VSyncState vSyncState = VSyncState::NotReported;
  int vibrations = 0;
  int qualityLevel = 2;
  std::map<std::string, std::string, std::less<>> settings;
  std::vector<std::function<void()>> quitHandlers;
  std::function<void(const std::string&)> urlOpener;
  std::vector<std::string> openedUrls;
};

class Application {
 public:
  // The frame loop stops at the end of this frame, after every quit hook ran.
  static void Quit();
  static bool isQuitting();
  static void AddQuitHandler(std::function<void()> handler);

  static bool isFocused();
  // The window or a script reports that the app went to the background (true)
  // or came back (false): components get OnApplicationPause and OnApplicationFocus.
  static void NotifyPause(bool paused);

  // Only http and https addresses reach the browser; anything else is refused
  // with a log line. Headless runs log the address.
  static bool OpenURL(std::string_view url);
  static void set_urlOpener(std::function<void(const std::string&)> opener);
  static const std::vector<std::string>& openedUrls();

  static const std::string& productName();
  static void set_productName(std::string name);
  static const std::string& identifier();
  static void set_identifier(std::string id);
  // The data folder (prefs, analytics, caches).
  static const std::string& persistentDataPath();
  static void set_persistentDataPath(std::string path);

  // Launch settings by name (the app sets them from its command line):
  // "assets" the shipped data folder, "cache" the cache folder, "config" the
  // configuration file, "remote-config" where remote values are fetched.
  static std::string setting(std::string_view name, std::string_view fallback = "");
  static void set_setting(std::string name, std::string value);
};

class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int sleepTimeout();
  static void set_sleepTimeout(int value);
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // The display mode asked for. Sizes outside 320x240 ... 16384x16384 (other
  // than 0x0) are refused with a warning and the old size kept.
  static const DisplayMode& displayMode();
  static void SetDisplayMode(const DisplayMode& mode);
  // Changes whenever the mode asked for changes, so the window can tell.
  static uint64_t displayModeSerial();
  // The window reports what the driver gave each time it applies a mode.
  static VSyncState vSyncState();
  static void ReportVSync(VSyncState state);
};

class Handheld {
 public:
  // No motor on a desktop: counted and logged.
  static void Vibrate();
  static int vibrationCount();
};

class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // Out-of-range levels are clamped.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

}  // namespace busway
