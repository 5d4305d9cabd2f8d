// busway: play in a window, or run headless (a demo, or a script).

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/runtime/demo.h"
#include "app/runtime/game_runtime.h"
#include "app/script/script_runner.h"
#include "app/tools/notifications.h"
#include "app/tools/render_level.h"
#include "app/tools/validate_levels.h"
#ifdef BUSWAY_WINDOW
#include "app/window/window_app.h"
#endif

namespace {

std::optional<int> ParseFrameCount(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The tools log nothing unless asked: --log FILE (or - for the console).
// False when FILE cannot be opened.
bool ConnectToolLog(const std::string& logFile, std::shared_ptr<busway::LogSink>& sink) {
  if (logFile.empty()) return true;
  if (logFile == busway::kLogToConsole) {
    sink = std::make_shared<busway::StdoutSink>();
  } else {
    auto file = std::make_shared<busway::FileSink>(logFile);
    if (!file->ok()) return false;
    sink = file;
  }
  busway::Log::AddSink(sink);
  return true;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int RunHeadless(busway::LaunchOptions options) {
  if (options.script.empty() && !options.frames) return busway::RunDemo(std::move(options));
  busway::GameRuntime runtime(options);
  if (!runtime.Boot()) return 2;
  if (!options.script.empty()) return busway::RunScriptFile(runtime, options.script);
  runtime.Frames(*options.frames);
  runtime.Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Busway: drive the bus to the finish without touching a hurdle."};
  cli.set_version_flag("--version", std::string("busway ") + BUSWAY_VERSION);
  busway::LaunchOptions options;
  int frames = -1;
  cli.add_flag("--headless", options.headless, "Run without a window; the log goes to standard output");
  cli.add_option_function<std::string>(
         "--frames", [&frames](const std::string& text) { frames = *ParseFrameCount(text); }, "Run N frames, then quit")
      ->check([](const std::string& text) {
        return ParseFrameCount(text) ? std::string() : "expected a whole number of frames, got \"" + text + "\"";
      })
      ->type_name("N");
  cli.add_option("--script", options.script, "Drive the run with a script (in a window it is drawn as it plays)")
      ->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir, "Keep preferences, analytics and caches in DIR");
  cli.add_option("--config", options.configFile, "Configuration file (default: data/config.json)")
      ->check(CLI::ExistingFile);
  cli.add_option("--remote-config", options.remoteConfigUrl,
                 "Where remote values are fetched (file://, http:// or https://)");
  cli.add_option("--log", options.logFile,
                 "Write the log to FILE (a window's default: busway.log in the data folder; - for the console)");
  cli.add_option("--seed", options.seed, "Seed of the game's random choices");
  cli.add_option("--scene", options.scene, "Start at scene N (0 first run, 1 main menu, 2 gameplay)");
#ifdef BUSWAY_WINDOW
  busway::WindowOptions window;
  busway::AddWindowFlags(cli, window);
#endif

  // The common options work after a tool's name too: `busway validate-levels --log out.txt`
  // (subcommands take this from the parent when they are made).
  cli.fallthrough();
  busway::ValidateOptions validate;
  std::string validateMode;
  auto* validateCmd = cli.add_subcommand(
      "validate-levels", "Drive every level with the autopilot; exit 1 if one cannot be finished clean");
  validateCmd->add_option("--mode", validateMode, "classic, pro or reverse (default: every mode)");
  validateCmd->add_option("--vehicle", validate.vehicle, "Garage index of the driving vehicle (default 0)");
  busway::RenderLevelOptions render;
  auto* renderCmd = cli.add_subcommand("render-level", "Write a top-down picture of a level");
  renderCmd->add_option("MODE", render.mode, "classic, pro or reverse")->required();
  renderCmd->add_option("N", render.number, "Level number, 1 to 40")->required();
  renderCmd->add_option("OUT", render.output, "PNG file to write")->required();
  renderCmd->add_option("--scale", render.pixelsPerMetre, "Pixels a metre (default 8)");
  busway::NotificationsOptions notifications;
  auto* notificationsCmd = cli.add_subcommand(
      "notifications", "List the notifications the game left pending: id, delay, due time (UTC), title, text");
  notificationsCmd->add_option("--data-dir", notifications.dataDir, "The data folder to look in");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::shared_ptr<busway::LogSink> toolLog;
  if ((*validateCmd || *renderCmd) && !ConnectToolLog(options.logFile, toolLog)) {
    std::cerr << "busway: cannot open the log file " << options.logFile << "\n";
    return 2;
  }
  if (*validateCmd) {
    if (!validateMode.empty()) {
      busway::GameMode mode;
      if (!busway::ParseGameMode(validateMode, mode)) {
        std::cerr << "busway validate-levels: unknown mode " << validateMode << " (classic, pro or reverse)\n";
        return 2;
      }
      validate.mode = mode;
    }
    return busway::RunValidateLevels(validate);
  }
  if (*renderCmd) return busway::RunRenderLevel(render);
  if (*notificationsCmd) {
    // `busway --data-dir D notifications` says the same as `busway notifications --data-dir D`.
    if (notifications.dataDir.empty()) notifications.dataDir = options.dataDir;
    return busway::RunNotifications(notifications, std::cout, std::cerr);
  }
  if (frames >= 0) options.frames = frames;
  if (!options.headless) {
#ifdef BUSWAY_WINDOW
    int status = busway::RunWindowed(options, window, HasDisplay());
    if (status != busway::kNoWindow) return status;
#else
    if (!HasDisplay()) std::cerr << "busway: no display found; running the headless demo instead\n";
    else std::cerr << "busway: this build has no window; running the headless demo instead\n";
#endif
    options.headless = true;
  }
  return RunHeadless(std::move(options));
}
