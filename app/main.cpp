// busway: play in a window, or run headless (a demo, or a script).

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "app/runtime/game_runtime.h"
#include "app/script/script_runner.h"
#include "app/tools/render_level.h"
#include "app/tools/validate_levels.h"
#ifdef BUSWAY_WINDOW
#include "app/window/window_app.h"
#endif

namespace {

// A number option within [low, high]. CLI11's own range lets NaN through,
// since every comparison with NaN is false.
CLI::Validator FiniteRange(double low, double high) {
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !(v >= low && v <= high)) {
          return "expected a number from " + CLI::detail::to_string(low) + " to " + CLI::detail::to_string(high) +
                 ", not " + text;
        }
        return std::string();
      },
      "NUMBER in [" + CLI::detail::to_string(low) + " - " + CLI::detail::to_string(high) + "]");
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int RunHeadless(busway::LaunchOptions options) {
  busway::GameRuntime runtime(options);
  if (!runtime.Boot()) return 2;
  if (!options.script.empty()) return busway::RunScriptFile(runtime, options.script);
  runtime.Frames(options.frames.value_or(busway::kDefaultHeadlessFrames));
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
  // About nineteen days of game time at 60 frames a second.
  cli.add_option("--frames", frames, "Run N frames, then quit")->check(CLI::Range(0, 100'000'000));
  cli.add_option("--script", options.script, "Headless: drive the run with a script")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir, "Keep preferences, analytics and caches in DIR");
  cli.add_option("--config", options.configFile, "Configuration file (default: data/config.json)")
      ->check(CLI::ExistingFile);
  cli.add_option("--remote-config", options.remoteConfigUrl,
                 "Where remote values are fetched (file://, http:// or https://)");
  cli.add_option("--log", options.logFile, "Also write the log to FILE");
  cli.add_option("--seed", options.seed, "Seed of the game's random choices")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene, "Start at scene N (0 first run, 1 main menu, 2 gameplay)")
      ->check(CLI::Range(0, 2));
#ifdef BUSWAY_WINDOW
  busway::WindowOptions window;
  busway::AddWindowFlags(cli, window);
#endif

  busway::ValidateOptions validate;
  std::string validateMode;
  auto* validateCmd = cli.add_subcommand(
      "validate-levels", "Drive every level with the autopilot; exit 1 if one cannot be finished clean");
  validateCmd->add_option("--mode", validateMode, "classic, pro or reverse (default: every mode)");
  validateCmd->add_option("--vehicle", validate.vehicle, "Garage index of the driving vehicle (default 0)")
      ->check(CLI::Range(0, static_cast<int>(busway::ContentLimits::kMaxVehicles) - 1));
  busway::RenderLevelOptions render;
  auto* renderCmd = cli.add_subcommand("render-level", "Write a top-down picture of a level");
  renderCmd->add_option("MODE", render.mode, "classic, pro or reverse")->required();
  renderCmd->add_option("N", render.number, "Level number, 1 to 40")
      ->required()
      ->check(CLI::Range(1, busway::kLevelsPerMode));
  renderCmd->add_option("OUT", render.output, "PNG file to write")->required();
  renderCmd->add_option("--scale", render.pixelsPerMetre, "Pixels a metre (default 8)")
      ->check(FiniteRange(busway::kMinPixelsPerMetre, busway::kMaxPixelsPerMetre));

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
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
  if (frames >= 0) options.frames = frames;
  if (!options.script.empty() && !options.headless) {
    std::cerr << "busway: --script needs --headless\n";
    return 2;
  }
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
