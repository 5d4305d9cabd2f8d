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
// $BUSWAY_ASSETS, else the data/ folder beside the build, else the installed one.
DataFolders ResolveDataFolders(const std::string& dataDirOption);

}  // namespace busway
