/*
 * Turns the window's command-line flags into WindowOptions. AddWindowFlags registers the flags on
 * the caller's parser, which writes into the options during parsing, so the options must outlive
 * the parse. The size passes through ParseWindowSize twice, first to check it and then to store
 * it, and a last check runs once the whole line is read.
 */
#include "app/window/window_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string>

namespace busway {
namespace {

constexpr int kMaxSide = 16384;

std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end test refuses "720p"; an
  // empty side fails through ec.
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > kMaxSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  // The first x splits the text: "1280x720x2" gives "1280" and "720x2", and the second is refused.
  size_t cut = text.find_first_of("xX");
  if (cut == std::string_view::npos) return std::nullopt;
  auto width = ParseSide(text.substr(0, cut));
  auto height = ParseSide(text.substr(cut + 1));
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

void AddWindowFlags(CLI::App& cli, WindowOptions& options) {
  cli.add_option_function<std::string>(
         "--window-size",
         [&options](const std::string& text) {
           // The check below runs before this callback, so the result holds a value here.
           options.size = *ParseWindowSize(text);
           options.sizeGiven = true;
         },
         "Window size in pixels, WxH (default 1280x720)")
      ->check([](const std::string& text) {
        return ParseWindowSize(text) ? std::string() : "expected WxH, e.g. 1280x720";
      });
  cli.add_option("--render-scale", options.renderScale,
                 "Percent of the window's pixels the scene is drawn at, " + std::to_string(kMinRenderScale) +
                     " to 100 (default 100); the interface stays at full size")
      ->check(CLI::Range(kMinRenderScale, 100));
  CLI::Option* screenshot = cli.add_option("--screenshot", options.screenshot,
                                           "Window: save the last frame of --frames N or of a --script as a PNG in FILE, then quit");
  // Headless runs draw nothing, and a screenshot needs a last frame: the one
  // of --frames N, or the one a script ends on.
  if (CLI::Option* headless = cli.get_option_no_throw("--headless")) screenshot->excludes(headless);
  CLI::Option* frames = cli.get_option_no_throw("--frames");
  CLI::Option* script = cli.get_option_no_throw("--script");
  // Runs after parsing, so the flags may come in any order.
  cli.parse_complete_callback([screenshot, frames, script] {
    bool lastFrame = (frames && frames->count() > 0) || (script && script->count() > 0);
    if (screenshot->count() > 0 && !lastFrame) {
      throw CLI::ValidationError("--screenshot", "needs --frames N or --script FILE");
    }
  });
}

}  // namespace busway
