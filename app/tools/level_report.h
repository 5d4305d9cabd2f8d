#pragma once
// The designers' report of validate-levels: one row per level and vehicle
// with the level's figures and how the autopilot fared (--report F.csv), and
// the difficulty curve of each mode drawn as a picture (--plot F.png).

#include <string>
#include <vector>

#include "game/content/content.h"

namespace busway {

struct ReportRow {
  GameMode mode = GameMode::Classic;
  int number = 1;
  int vehicle = 0;
  std::string vehicleName;
  LevelFigures figures;
  float slack = -1.0f;  // metres; below 0 when no clearance drives it clean
  int stops = 0;
  std::string finish = "line";
  bool completed = false;  // at the default clearance
  double seconds = 0.0;    // the autopilot's time at the default clearance
  int duration = 0;
  int stars = 0;           // what that time earns
};

// Stars a clean finish in `seconds` earns on a level of `duration` seconds, by
// the game's rule (LevelResults).
int StarsForFinish(double seconds, int duration);

// The row of one level driven by one vehicle: its slack and its drive.
ReportRow MeasureReportRow(const LevelData& level, const VehicleData& vehicle, int vehicleIndex);

// A header line, then the rows; false (and `error`) when it cannot be written.
bool WriteReportCsv(const std::string& path, const std::vector<ReportRow>& rows, std::string& error);

// Slack against level number, a line per mode, from the rows of the lowest
// vehicle index in them.
bool WriteDifficultyPlot(const std::string& path, const std::vector<ReportRow>& rows, std::string& error);

}  // namespace busway
