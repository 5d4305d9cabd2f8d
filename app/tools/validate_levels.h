#pragma once
// busway validate-levels: every level driven headless by the autopilot in a
// bare world (the level template, a vehicle template, nothing else), so a
// level that cannot be finished without touching a hurdle or a barrier is
// caught before a player meets it.

#include <optional>
#include <string>

#include "game/content/autopilot.h"
#include "game/content/content.h"
#include "game/content/level_drive.h"

namespace busway {

struct ValidateOptions {
  std::string dataDir;              // the shipped data/ folder; empty: the one the game finds
  std::optional<GameMode> mode;     // one mode, or every mode
  int vehicle = 0;                  // garage index of the vehicle that drives
  bool progress = true;             // a progress bar on standard error
  std::string file;                 // one level file instead of the shipped levels (mode: --mode, else classic)
  bool everyVehicle = false;        // drive each level with every garage vehicle in turn
  std::string report;               // write the designers' report here (CSV)
  std::string plot;                 // draw the difficulty curves here (PNG)
  std::string poses;                // write each drive's final pose here (CSV, to the bit)
};

// Exit status: 0 when every level was completed, 1 otherwise (or when the
// content does not load). The summary goes to standard output.
int RunValidateLevels(const ValidateOptions& options);

}  // namespace busway
