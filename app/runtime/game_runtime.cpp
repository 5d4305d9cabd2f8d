#include "app/runtime/game_runtime.h"

#include "app/runtime/browser.h"
#include <filesystem>
#include <iostream>

#include "engine/core/core.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/game_scenes.h"
#include "game/state/display_settings.h"
#include "sdk/net/file_url.h"


namespace busway {
namespace fs = std::filesystem;

GameRuntime::GameRuntime(LaunchOptions options)
    : options_(std::move(options)), memoryLog_(std::make_shared<MemorySink>(kMemoryLogLines)) {}

GameRuntime::~GameRuntime() {
  Log::RemoveSink(memoryLog_);
  if (stdoutLog_) Log::RemoveSink(stdoutLog_);
  if (fileLog_) Log::RemoveSink(fileLog_);
}

bool GameRuntime::Boot() {
  folders_ = ResolveDataFolders(options_.dataDir);
  std::error_code ec;
  fs::create_directories(folders_.data, ec);
  if (ec) {
    std::cerr << "busway: cannot create the data folder " << folders_.data << ": " << ec.message() << "\n";
    return false;
  }
  fs::create_directories(folders_.cache, ec);

  Log::AddSink(memoryLog_);
  if (!ConnectLog()) return false;

  std::unique_ptr<Clock> clock;
  // A script keeps its manual clock in a window too, so it plays the same
  // frame for frame whether it is watched or not.
  if (options_.headless || !options_.script.empty()) {
    clock = std::make_unique<ManualClock>();
  } else {
    clock = std::make_unique<SteadyClock>();
  }
  World::Reset(std::move(clock));
  Random::InitState(options_.seed);
  Tweens::SetSeed(options_.seed);

  Application::set_persistentDataPath(folders_.data);
  // Headless runs only log the addresses the game opens.
  if (!options_.headless) Application::set_urlOpener(OpenInBrowser);
  Application::set_setting("assets", folders_.assets);
  Application::set_setting("cache", folders_.cache);
  // A window's player has a keyboard: the touch controls wait for a pointer press.
  Application::set_setting("touch-controls", options_.headless ? "shown" : "on-press");
  Application::set_setting("config", options_.configFile.empty()
                                         ? (fs::path(folders_.assets) / "config.json").string()
                                         : options_.configFile);
  Application::set_setting("remote-config",
                           options_.remoteConfigUrl.empty()
                               ? FileUrl(fs::absolute(fs::path(folders_.assets) / "remote-config.json").string())
                               : options_.remoteConfigUrl);

  ConnectServices();

  Preferences prefs((fs::path(folders_.data) / "prefs.json").string());
  prefs.Load();
  World::Get().set_prefs(std::move(prefs));
  DisplaySettings::ApplyStored();  // the window follows it before the first frame is shown

  RegisterGameScenes();
  if (!SceneManager::IsRegistered(options_.scene)) {
    std::cerr << "busway: there is no scene " << options_.scene << " (scenes are 0 to "
              << SceneManager::sceneCountInBuildSettings() - 1 << ")\n";
    return false;
  }
  Log::Info(std::string("Busway ") + BUSWAY_VERSION + " starting at scene " + std::to_string(options_.scene) +
            "; data folder " + folders_.data +
            "; shipped data " + folders_.assets);
  SceneManager::LoadScene(options_.scene);
  return true;
}

// Headless runs are read on the terminal: everything goes to standard output.
// A window keeps the terminal for what went wrong and writes the full log to
// a file in the data folder (the last run's kept beside it), unless
// `--log FILE` names another file or `--log -` asks for the console.
bool GameRuntime::ConnectLog() {
  bool toConsole = options_.headless || options_.logFile == kLogToConsole;
  if (toConsole) {
    stdoutLog_ = std::make_shared<StdoutSink>();
  } else {
    stdoutLog_ = std::make_shared<StderrSink>(LogLevel::Warning);
  }
  Log::AddSink(stdoutLog_);
  std::string path = options_.logFile;
  if (path == kLogToConsole) return true;
  bool ownFile = path.empty() && !options_.headless;
  if (ownFile) {
    path = (fs::path(folders_.data) / "busway.log").string();
    std::error_code ec;
    if (fs::exists(path, ec)) fs::rename(path, path + ".1", ec);
  }
  if (path.empty()) return true;
  auto file = std::make_shared<FileSink>(path);
  if (!file->ok()) {
    std::cerr << "busway: cannot open the log file " << path << ": " << file->error() << "\n";
    return false;
  }
  fileLog_ = file;
  Log::AddSink(fileLog_);
  if (ownFile) std::cout << "busway: the log is in " << path << std::endl;
  return true;
}

// Pointer handling exists even in a scene without a canvas. (The services
// object points the service clients at the folders set above when it is built.)
void GameRuntime::ConnectServices() { UiSystem::Get(); }

void GameRuntime::Frame() {
  World::Get().Frame(1.0 / 60.0);
  // Full screen on and off from anywhere in the game, menus and levels alike.
  if (Input::GetKeyDown(KeyCode::F11)) DisplaySettings::ToggleFullscreen();
  if (afterFrame_ && running()) afterFrame_();
}

void GameRuntime::Frames(int n) {
  for (int i = 0; i < n && running(); ++i) Frame();
}

bool GameRuntime::running() const { return World::Get().running(); }

void GameRuntime::Quit() {
  if (!running()) return;
  Application::Quit();
  Frame();  // quit hooks and the final save run at the end of this frame
}

}  // namespace busway
