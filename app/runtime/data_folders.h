#pragma once
// Where the game keeps its state and finds its shipped data.

#include <string>

namespace busway {

struct DataFolders {
  std::string data;    // prefs.json, analytics.jsonl, notifications.json
  std::string cache;   // downloaded images, fetched remote values
  std::string assets;  // the shipped data/ folder (levels, config, images)
};

// --data-dir, else $XDG_DATA_HOME/busway, else ~/.local/share/busway. Caches
// under $XDG_CACHE_HOME/busway, except that with --data-dir everything stays
// inside it, so runs with different folders never share state. Assets:
// $BUSWAY_ASSETS, else share/busway installed beside the executable's bin/,
// else the data/ folder of the source tree, else the configured install prefix.
DataFolders ResolveDataFolders(const std::string& dataDirOption);

// The order above, as `busway --help` gives it to a player.
inline constexpr const char* kDataFolderOrder =
    "Where the game keeps and finds its files, first match wins:\n"
    "  progress, preferences, log  --data-dir DIR, else $XDG_DATA_HOME/busway, else ~/.local/share/busway\n"
    "  caches                      DIR/cache with --data-dir, else $XDG_CACHE_HOME/busway, else ~/.cache/busway\n"
    "  shipped data (levels, configuration)\n"
    "                              $BUSWAY_ASSETS, else share/busway beside the program's bin/ folder,\n"
    "                              else the data/ folder of the source tree it was built from,\n"
    "                              else share/busway under the prefix it was built for\n"
    "The first log line names the data folder and the shipped data in use.";

// The shipped data for an executable at EXECUTABLE, by the order above.
std::string FindAssets(const std::string& executable);
// PREFIX/share/busway for PREFIX/bin/busway, when it holds the shipped data; else "".
std::string InstalledDataBeside(const std::string& executable);
// The path of the running program, "" when the system does not say.
std::string RunningExecutable();

}  // namespace busway
