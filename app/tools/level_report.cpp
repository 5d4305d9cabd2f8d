/*
 * Measures how the autopilot fares on a level and turns the collected rows into CSV text or a line
 * chart. MeasureReportRow drives a level and fills a row; WriteReportCsv formats rows in the order
 * given into one string and writes it in one go. WriteDifficultyPlot picks one vehicle's rows and
 * draws them on a Plot, whose pixels stay in memory until Save. A slack below zero marks a level
 * with no measured slack: its CSV cell is left empty and the chart skips it.
 */
#include "app/tools/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/tools/picture_text.h"
#include "app/tools/png_file.h"
#include "engine/core/durable_file.h"
#include "game/state/level_results.h"

namespace busway {
namespace {

// An RGB picture held in memory, top row first. Later drawing overwrites earlier drawing, so the
// order of calls decides what stays visible. Lines and dots end in Put, which drops pixels outside
// the picture, so callers may draw across its edges.
class Plot {
 public:
  Plot(int width, int height) : width_(width), height_(height), rgb_(static_cast<size_t>(width) * height * 3) {}
  void Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Put(x, y, c);
  }
  void Put(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Three bytes a pixel, row after row: in a picture 960 wide, pixel (2, 1) starts at byte (960
    // + 2) * 3 = 2886.
    uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
    p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f);
    p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f);
    p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f);
  }
  void Dot(float x, float y, float radius, const Color& c) {
    // The square searched reaches a pixel past the truncated radius, so no part of the disc is
    // missed: radius 3.5 tries offsets -4 to 4. Radius 0.5 keeps just the centre, which makes a
    // line of thickness 1 a single pixel wide.
    for (int dy = static_cast<int>(-radius) - 1; dy <= static_cast<int>(radius) + 1; ++dy)
      for (int dx = static_cast<int>(-radius) - 1; dx <= static_cast<int>(radius) + 1; ++dx)
        if (dx * dx + dy * dy <= radius * radius) Put(static_cast<int>(x) + dx, static_cast<int>(y) + dy, c);
  }
  void Line(float x0, float y0, float x1, float y1, float thickness, const Color& c) {
    // At least one step for each pixel of the longer axis, so the dots leave no gaps. The added 1
    // also keeps n above zero when both ends are the same point, as u divides by it.
    int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n;
      Dot(x0 + (x1 - x0) * u, y0 + (y1 - y0) * u, thickness * 0.5f, c);
    }
  }
  void Text(int x, int y, const std::string& s, float pixels, const Color& c) {
    text_.Draw(rgb_, width_, height_, x, y, s, pixels, c);
  }
  bool Save(const std::string& path) const { return WritePng(path, width_, height_, rgb_); }

 private:
  int width_, height_;
  std::vector<uint8_t> rgb_;
  PictureText text_;
};

std::string ModeTitle(GameMode mode) {
  std::string name(ModeFolder(mode));
  // Works on a lower-case ASCII letter alone: 'c' - 'a' + 'A' gives 'C'.
  if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace

int StarsForFinish(double seconds, int duration) {
  if (seconds <= 0.0 || duration <= 0) return 0;
  // The game's own rule; a drive the report counts is clean (nothing touched).
  return LevelResults::StarsFor(static_cast<int>(std::lround(seconds * 1000.0)), duration, true);
}

ReportRow MeasureReportRow(const LevelData& level, const VehicleData& vehicle, int vehicleIndex) {
  ReportRow row;
  row.mode = level.mode;
  row.number = level.number;
  row.vehicle = vehicleIndex;
  row.vehicleName = vehicle.name;
  row.figures = MeasureLevelFigures(level);
  row.duration = level.duration;
  LevelDrive drive = DriveLevel(level, vehicle);
  row.completed = drive.completed;
  row.seconds = drive.simSeconds;
  row.stars = drive.completed ? StarsForFinish(drive.simSeconds, level.duration) : 0;
  // An absent slack is stored as -1, the mark both writers test for with a comparison to zero.
  row.slack = MeasureSlack(level, vehicle).value_or(-1.0f);
  return row;
}

bool WriteReportCsv(const std::string& path, const std::vector<ReportRow>& rows, std::string& error) {
  std::string out;
  // The columns must keep the order of the format string in the loop below.
  out += "mode,number,vehicle,length_m,turns,hurdles,gates,narrowest_gap_m,slack_m,stops,finish,"
         "autopilot_time_s,duration_s,stars\n";
  char line[256];
  for (const ReportRow& r : rows) {
    std::string name = r.vehicleName;
    // A comma in the name would split it into two cells and shift the columns after it.
    std::replace(name.begin(), name.end(), ',', ' ');
    // The buffer serves as scratch space for slack, time and then the whole row. Each number is
    // copied into its own string before the buffer is used again.
    std::string slack = r.slack < 0.0f ? "" : (std::snprintf(line, sizeof line, "%.1f", r.slack), std::string(line));
    std::string time = r.completed ? (std::snprintf(line, sizeof line, "%.1f", r.seconds), std::string(line)) : "";
    std::snprintf(line, sizeof line, "%s,%d,%s,%.1f,%d,%d,%d,%.2f,%s,%d,%s,%s,%d,%d\n",
                  std::string(ModeFolder(r.mode)).c_str(), r.number, name.c_str(), r.figures.length, r.figures.turns,
                  r.figures.hurdles, r.figures.gates, r.figures.narrowestGap, slack.c_str(), r.stops,
                  r.finish.c_str(), time.c_str(), r.duration, r.stars);
    out += line;
  }
  // Whole or not at all: a report cut by a full disk would read as fewer levels.
  DurableWriteResult written = WriteFileDurably(path, out, ExistingTarget::RegularOnly);
  if (!written) {
    error = "cannot write " + written.What();
    return false;
  }
  return true;
}

bool WriteDifficultyPlot(const std::string& path, const std::vector<ReportRow>& rows, std::string& error) {
  constexpr int kWidth = 960, kHeight = 540, kLeft = 70, kRight = 180, kTop = 50, kBottom = 60;
  const Color kModeColours[kGameModeCount] = {Color(0.25f, 0.6f, 1.0f), Color(1.0f, 0.45f, 0.2f),
                                              Color(0.35f, 0.85f, 0.4f)};
  int vehicle = rows.empty() ? 0 : rows.front().vehicle;
  for (const ReportRow& r : rows) vehicle = std::min(vehicle, r.vehicle);
  float top = 0.5f;
  for (const ReportRow& r : rows) top = std::max(top, r.slack);
  // A slack of 1.3 gives ceil(2.61) / 2 = 1.5. The added 0.01 leaves headroom when the slack
  // already lies on a half metre: 1.5 gives ceil(3.01) / 2 = 2.0, so the highest point never sits
  // on the top edge.
  top = std::ceil(top * 2.0f + 0.01f) * 0.5f;  // whole half metres above the loosest level

  Plot plot(kWidth, kHeight);
  plot.Fill(Color(0.11f, 0.12f, 0.15f));
  const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // Level 1 lands on the left edge at x = 70 and the last level on the right edge at 70 + 710 =
  // 780.
  auto px = [&](float number) { return kLeft + (number - 1.0f) / (kLevelsPerMode - 1) * plotW; };
  // Picture rows count downwards, so the fraction is turned round: slack 0 falls at y = 50 + 430 =
  // 480 and the top value at y = 50.
  auto py = [&](float slack) { return kTop + (1.0f - slack / top) * plotH; };
  const Color grid(0.25f, 0.27f, 0.32f), label(0.8f, 0.82f, 0.86f);
  char text[64];
  for (float s = 0.0f; s <= top + 1e-3f; s += 0.5f) {
    plot.Line(kLeft, py(s), kLeft + plotW, py(s), 1.0f, grid);
    std::snprintf(text, sizeof text, "%.1f", s);
    plot.Text(kLeft - 40, static_cast<int>(py(s)) - 8, text, 15, label);
  }
  // The first step is 9 and the later ones 10, which puts the marks at 1, 10, 20 and so on.
  for (int n = 1; n <= kLevelsPerMode; n += n == 1 ? 9 : 10) {
    plot.Line(px(n), kTop, px(n), kTop + plotH, 1.0f, grid);
    plot.Text(static_cast<int>(px(n)) - 8, kTop + static_cast<int>(plotH) + 8, std::to_string(n), 15, label);
  }
  std::string title = "Difficulty curve: slack of each level";
  for (const ReportRow& r : rows) {
    if (r.vehicle == vehicle) {
      title += " (" + r.vehicleName + ")";
      break;
    }
  }
  plot.Text(kLeft, 14, title, 22, Color(1, 1, 1));
  plot.Text(kLeft + static_cast<int>(plotW) / 2 - 40, kHeight - 28, "level number", 15, label);
  plot.Text(8, kTop - 24, "slack m", 15, label);
  for (int m = 0; m < kGameModeCount; ++m) {
    // Pointers into the caller's rows, which stay put while the chart is drawn. Rows without a
    // slack are left out, so the line runs straight across them: with none for level 5, levels 4
    // and 6 are joined.
    std::vector<const ReportRow*> line;
    for (const ReportRow& r : rows) {
      if (r.vehicle == vehicle && static_cast<int>(r.mode) == m && r.slack >= 0.0f) line.push_back(&r);
    }
    // The rows may come in any order; unsorted, the line would run back and forth across the
    // chart.
    std::sort(line.begin(), line.end(), [](const ReportRow* a, const ReportRow* b) { return a->number < b->number; });
    for (size_t i = 1; i < line.size(); ++i) {
      plot.Line(px(line[i - 1]->number), py(line[i - 1]->slack), px(line[i]->number), py(line[i]->slack), 2.5f,
                kModeColours[m]);
    }
    // Dots also show a mode that has a single level to plot, for which the loop above draws no
    // line.
    for (const ReportRow* r : line) plot.Dot(px(r->number), py(r->slack), 3.5f, kModeColours[m]);
    int y = kTop + 10 + m * 30;
    plot.Line(kWidth - kRight + 20, y + 9, kWidth - kRight + 50, y + 9, 3.0f, kModeColours[m]);
    plot.Text(kWidth - kRight + 58, y, ModeTitle(static_cast<GameMode>(m)), 17, label);
  }
  if (!plot.Save(path)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace busway
