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

// The shipped data for an executable at EXECUTABLE, by the order above.
std::string FindAssets(const std::string& executable);
// PREFIX/share/busway for PREFIX/bin/busway, when it holds the shipped data; else "".
std::string InstalledDataBeside(const std::string& executable);
// The path of the running program, "" when the system does not say.
std::string RunningExecutable();

}  // namespace busway
