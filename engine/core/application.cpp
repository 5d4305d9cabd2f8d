/*
 * Gives static access to the application state kept by the current world. Setters record what was
 * asked, for the frame loop or the window to act on later, while opening an address, reporting a
 * pause and vibrating act or log at once. Apart from the fixed list of quality names, no state is
 * held here.
 */
#include "engine/core/application.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace busway {

// Looked up on each call rather than kept, so a change of world is followed. References returned
// by the getters point into this state.
static AppState& A() { return World::Get().app(); }

// Only raises the flag: the call returns and the caller's code runs on.
void Application::Quit() { A().quitRequested = true; }
bool Application::isQuitting() { return A().quitRequested; }
void Application::AddQuitHandler(std::function<void()> handler) { A().quitHandlers.push_back(std::move(handler)); }
bool Application::isFocused() { return A().focused; }
void Application::NotifyPause(bool paused) { World::Get().NotifyPause(paused); }

bool Application::OpenURL(std::string_view url) {
  std::string u(url);
  auto lower = u.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  bool clean = std::none_of(u.begin(), u.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  if (!web || !clean) {
    Log::Error("refused to open \"" + u + "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the opener runs, and also when none is set, so true means the address was
  // accepted, not that a browser showed it.
  A().openedUrls.push_back(u);
  if (A().urlOpener) {
    A().urlOpener(u);
  } else {
    Log::Info("Open URL: " + u);
  }
  return true;
}

void Application::set_urlOpener(std::function<void(const std::string&)> opener) { A().urlOpener = std::move(opener); }
const std::vector<std::string>& Application::openedUrls() { return A().openedUrls; }
const std::string& Application::productName() { return A().productName; }
void Application::set_productName(std::string name) { A().productName = std::move(name); }
const std::string& Application::identifier() { return A().identifier; }
void Application::set_identifier(std::string id) { A().identifier = std::move(id); }
const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::set_persistentDataPath(std::string path) { A().dataPath = std::move(path); }

// A setting stored as an empty string counts as present and wins over the fallback. The result is
// a copy, so a later set_setting does not change it.
std::string Application::setting(std::string_view name, std::string_view fallback) {
  auto it = A().settings.find(name);
  return it == A().settings.end() ? std::string(fallback) : it->second;
}
void Application::set_setting(std::string name, std::string value) { A().settings[std::move(name)] = std::move(value); }

int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::set_sleepTimeout(int value) { A().sleepTimeout = value; }
int Screen::width() { return A().screenWidth; }
int Screen::height() { return A().screenHeight; }
const DisplayMode& Screen::displayMode() { return A().display; }
uint64_t Screen::displayModeSerial() { return A().displaySerial; }
VSyncState Screen::vSyncState() { return A().vSyncState; }
void Screen::ReportVSync(VSyncState state) { A().vSyncState = state; }
void Screen::SetDisplayMode(const DisplayMode& mode) {
  DisplayMode next = mode;
  bool asOpened = mode.width == 0 && mode.height == 0;
  // Only the size is refused: asking for 100x600 in full screen keeps the old size but still turns
  // full screen on. 0x0 passes as a pair, while 0x600 fails the width check.
  if (!asOpened && (mode.width < 320 || mode.height < 240 || mode.width > 16384 || mode.height > 16384)) {
    Log::Warning("Screen: a window of " + std::to_string(mode.width) + "x" + std::to_string(mode.height) +
                 " is refused; the size stays");
    next.width = A().display.width;
    next.height = A().display.height;
  }
  // Asking for the mode already set leaves the serial alone, so whoever compares serials sees no
  // change.
  if (next == A().display) return;
  A().display = next;
  ++A().displaySerial;
}

void Screen::SetSize(int width, int height) {
  // At least 1, so code dividing one side by the other gets no zero from here.
  A().screenWidth = std::max(1, width);
  A().screenHeight = std::max(1, height);
}

void Handheld::Vibrate() {
  ++A().vibrations;
  Log::Info("Vibrate");
}
int Handheld::vibrationCount() { return A().vibrations; }

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return n;
}
int QualitySettings::GetQualityLevel() { return A().qualityLevel; }
void QualitySettings::SetQualityLevel(int level, bool) {
  // With six names the range is 0 to 5: level 9 becomes 5 and -3 becomes 0. Adding a name widens
  // it.
  A().qualityLevel = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace busway
