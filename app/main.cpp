// busway: play in a window, or run headless (a demo, or a script).

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/data_folders.h"
#include "app/runtime/demo.h"
#include "app/runtime/game_runtime.h"
#include "app/runtime/temporary_folder.h"
#include "app/script/run_line.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/tools/generate_track.h"
#include "app/tools/notifications.h"
#include "app/tools/render_level.h"
#include "app/tools/validate_levels.h"
#ifdef BUSWAY_WINDOW
#include "app/window/window_app.h"
#include "app/window_module/window_module.h"
#endif

namespace {

// A number option within [low, high]. CLI11's own range lets NaN through,
// since every comparison with NaN is false.
CLI::Validator FiniteRange(double low, double high) {
  // The check sees the option's raw text. All of it must be one number: "8" can pass, while "8px"
  // stops at the p and is refused, as is empty text. Both bounds are allowed. The lambda copies
  // them because it outlives this call.
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // Asking for "not inside" refuses NaN, which fails both comparisons; v < low || v > high
        // would let it through.
        if (end == text.c_str() || *end != '\0' || !(v >= low && v <= high)) {
          return "expected a number from " + CLI::detail::to_string(low) + " to " + CLI::detail::to_string(high) +
                 ", not " + text;
        }
        // CLI11 takes an empty string to mean that the value passed.
        return std::string();
      },
      "NUMBER in [" + CLI::detail::to_string(low) + " - " + CLI::detail::to_string(high) + "]");
}

// A whole level number in 1 ... kLevelsPerMode, all of TEXT ("12abc" is not 12).
bool ParseLevelNumber(const std::string& text, int& number) {
  // With no digits strtol leaves end at the start, otherwise at the first character it could not
  // use. A value too large for long is clamped to LONG_MAX and fails the upper bound. On failure
  // number keeps its old value.
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || v < 1 || v > busway::kLevelsPerMode) return false;
  number = static_cast<int>(v);
  return true;
}

using busway::kMostRunFrames;

// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused, as is a number
// that overflows int. "-5" parses but fails the sign test; 0 is a valid count.
std::optional<int> ParseFrameCount(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string CheckFrameCount(const std::string& text) {
  std::optional<int> n = ParseFrameCount(text);
  if (!n) return "expected a whole number of frames, got \"" + text + "\"";
  if (*n > kMostRunFrames) return "expected at most " + std::to_string(kMostRunFrames) + " frames, got " + text;
  return std::string();
}

// A seed is a whole number from 0 to 2^64-1, all of TEXT. CLI11 alone read
// "-1" as 2^64-1 for an unsigned option, and the main run's check took any
// non-negative number, fractions and values past 64 bits included.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Every command's --seed, refused alike.
CLI::Option* AddSeedOption(CLI::App& app, uint64_t& seed, const std::string& description) {
  return app
      .add_option_function<std::string>(
          "--seed", [&seed](const std::string& text) { seed = *ParseSeed(text); }, description)
      ->check([](const std::string& text) {
        return ParseSeed(text) ? std::string()
                               : "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
      })
      ->type_name("N");
}

// An empty --data-dir would fall back to the player's own folder unseen.
std::string CheckDataDir(const std::string& text) {
  return text.empty() ? "expected a folder, got an empty name" : std::string();
}

// The tools log nothing unless asked: --log FILE (or - for the console).
// False, with the reason in `why`, when FILE cannot be opened.
bool ConnectToolLog(const std::string& logFile, std::shared_ptr<busway::LogSink>& sink, std::string& why) {
  if (logFile.empty()) return true;
  if (logFile == busway::kLogToConsole) {
    sink = std::make_shared<busway::StdoutSink>();
  } else {
    auto file = std::make_shared<busway::FileSink>(logFile);
    if (!file->ok()) {
      why = file->error();
      return false;
    }
    sink = file;
  }
  busway::Log::AddSink(sink);
  return true;
}

// A variable set to an empty string counts the same as one that is not set.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int RunHeadless(busway::LaunchOptions options) {
  if (options.script.empty() && !options.frames) return busway::RunDemo(std::move(options));
  // A script plays from a fresh data folder, as in the test suite, unless it is given one:
  // it then neither answers the player's privacy notice nor unlocks their levels.
  std::optional<busway::TemporaryFolder> scratch;
  if (!options.script.empty() && options.dataDir.empty()) {
    scratch.emplace("busway-script");
    if (scratch->path().empty()) {
      std::cerr << "busway: cannot make a temporary data folder for the script\n";
      return 2;
    }
    options.dataDir = scratch->path();
  }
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
  cli.footer(busway::kDataFolderOrder);
  busway::LaunchOptions options;
  int frames = -1;
  cli.add_flag("--headless", options.headless, "Run without a window; the log goes to standard output");
  cli.add_option_function<std::string>(
         "--frames", [&frames](const std::string& text) { frames = *ParseFrameCount(text); }, "Run N frames, then quit")
      ->check(CheckFrameCount)
      ->type_name("N");
  cli.add_option("--script", options.script,
                 "Drive the run with a script, started as its own \"# run:\" line says (in a window it is drawn as it "
                 "plays; headless, it plays in a fresh data folder unless --data-dir is given)")
      ->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir, "Keep preferences, analytics and caches in DIR")->check(CheckDataDir);
  cli.add_option("--config", options.configFile, "Configuration file (default: data/config.json)")
      ->check(CLI::ExistingFile);
  cli.add_option("--remote-config", options.remoteConfigUrl,
                 "Where remote values are fetched (file://, http:// or https://)");
  cli.add_option("--log", options.logFile,
                 "Write the log to FILE (a window's default: busway.log in the data folder; - for the console)");
  AddSeedOption(cli, options.seed, "Seed of the game's random choices");
  cli.add_option("--scene", options.scene, "Start at scene N (0 first run, 1 main menu, 2 gameplay)")
      ->check(CLI::Range(0, 2));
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
  validateCmd->add_option("--vehicle", validate.vehicle, "Garage index of the driving vehicle (default 0)")
      ->check(CLI::Range(0, static_cast<int>(busway::ContentLimits::kMaxVehicles) - 1));
  validateCmd->add_option("--file", validate.file, "Drive this level file (a generated one) instead")
      ->check(CLI::ExistingFile);
  validateCmd->add_flag("--every-vehicle", validate.everyVehicle, "Drive each level with every garage vehicle");
  validateCmd->add_option("--report", validate.report,
                          "Write a CSV row per level and vehicle: figures, slack, time, stars (every vehicle "
                          "unless --vehicle is given)");
  validateCmd->add_option("--plot", validate.plot, "Draw each mode's difficulty curve (slack by level) as a PNG");
  validateCmd->add_option("--poses", validate.poses,
                          "Write a CSV row per drive: where the vehicle ended and its heading, to the bit (a "
                          "change meant to keep every drive compares two of these)");
  busway::RenderLevelOptions render;
  std::vector<std::string> renderArgs;
  auto* renderCmd = cli.add_subcommand("render-level", "Write a top-down picture of a level");
  renderCmd->add_option("MODE N OUT", renderArgs, "classic, pro or reverse; level number, 1 to 40; PNG file to write "
                        "(only OUT with --file)")->required();
  renderCmd->add_option("--file", render.file, "Picture this level file (a generated one)")->check(CLI::ExistingFile);
  renderCmd->add_option("--scale", render.pixelsPerMetre, "Pixels a metre (default 8)")
      ->check(FiniteRange(busway::kMinPixelsPerMetre, busway::kMaxPixelsPerMetre));
  busway::GenerateTrackOptions track;
  auto* trackCmd = cli.add_subcommand("generate-track", "Build random tracks from the road pieces, a line a run");
  // Lengths below 2 get through to the generator, which says why it refuses them.
  trackCmd->add_option("--length", track.length, "Pieces a track, start and finish included (default 6)")
      ->check(CLI::Range(0, static_cast<int>(busway::ContentLimits::kMaxRoutePieces)));
  trackCmd->add_option("--hurdles", track.hurdles, "Most hurdles a track (default 3)")
      ->check(CLI::Range(0, static_cast<int>(busway::ContentLimits::kMaxRoutePieces)));
  trackCmd->add_flag("--containers", track.containers, "Container pieces may replace straights");
  trackCmd->add_option("--runs", track.runs, "Tracks to build, one after the other (default 1)")
      ->check(CLI::Range(1, 10'000));
  AddSeedOption(*trackCmd, track.seed, "Seed of the random draws (default 1)");
  trackCmd->add_option("--out", track.out, "Write the last track as a level file");
  busway::NotificationsOptions notifications;
  auto* notificationsCmd = cli.add_subcommand(
      "notifications", "List the notifications the game left pending: id, delay, due time (UTC), title, text");
  notificationsCmd->add_option("--data-dir", notifications.dataDir, "The data folder to look in")->check(CheckDataDir);

  try {
    // A script's own "# run:" line comes in before the command line, which wins.
    std::vector<std::string> args = busway::WithScriptRunLine(std::vector<std::string>(argv + 1, argv + argc));
    std::reverse(args.begin(), args.end());  // CLI11 takes the words last first
    cli.parse(args);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  std::shared_ptr<busway::LogSink> toolLog;
  std::string logRefusal;
  if ((*validateCmd || *renderCmd || *trackCmd) && !ConnectToolLog(options.logFile, toolLog, logRefusal)) {
    std::cerr << "busway: cannot open the log file " << options.logFile << ": " << logRefusal << "\n";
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
    // A report compares the garage: every vehicle, unless one was asked for.
    if ((!validate.report.empty() || !validate.plot.empty()) && validateCmd->count("--vehicle") == 0) {
      validate.everyVehicle = true;
    }
    return busway::RunValidateLevels(validate);
  }
  if (*renderCmd) {
    if (!render.file.empty() && renderArgs.size() == 1) {
      render.output = renderArgs[0];
    } else if (render.file.empty() && renderArgs.size() == 3) {
      render.mode = renderArgs[0];
      if (!ParseLevelNumber(renderArgs[1], render.number)) {
        std::cerr << "busway render-level: N must be a level number from 1 to " << busway::kLevelsPerMode << ", got "
                  << renderArgs[1] << "\n";
        return 2;
      }
      render.output = renderArgs[2];
    } else {
      std::cerr << "busway render-level: give MODE N OUT.png, or --file LEVEL.json OUT.png\n";
      return 2;
    }
    return busway::RunRenderLevel(render);
  }
  if (*trackCmd) {
    // `busway --seed N generate-track` means the same as the option after the command.
    if (trackCmd->count("--seed") == 0 && cli.count("--seed") > 0) track.seed = options.seed;
    return busway::RunGenerateTrack(track);
  }
  if (*notificationsCmd) {
    // `busway --data-dir D notifications` says the same as `busway notifications --data-dir D`.
    if (notifications.dataDir.empty()) notifications.dataDir = options.dataDir;
    return busway::RunNotifications(notifications, std::cout, std::cerr);
  }
  if (frames >= 0) options.frames = frames;
  if (!options.headless) {
#ifdef BUSWAY_WINDOW
    int status = busway::RunWindowedFromModule(options, window, HasDisplay());
    if (status != busway::kNoWindow) return status;
#else
    if (!HasDisplay()) std::cerr << "busway: no display found; running the headless demo instead\n";
    else std::cerr << "busway: this build has no window; running the headless demo instead\n";
#endif
    options.headless = true;
  }
  return RunHeadless(std::move(options));
}
