#pragma once
// What the command line asked for.

#include <cstdint>
#include <optional>
#include <string>

namespace busway {

struct LaunchOptions {
  bool headless = false;
  std::optional<int> frames;  // headless: run this many frames, then quit
  std::string script;         // headless: drive the run with this script
  std::string dataDir;        // empty: the XDG data folder
  std::string configFile;     // empty: the shipped data/config.json
  std::string remoteConfigUrl;  // empty: the shipped data/remote-config.json
  std::string logFile;         // empty: the data folder's busway.log in a window; "-": the console
  uint64_t seed = 1;
  int scene = 0;
};

// --log - : the log on the console, even in a window.
inline constexpr const char* kLogToConsole = "-";

}  // namespace busway
