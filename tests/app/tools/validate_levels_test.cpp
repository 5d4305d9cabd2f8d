// validate-levels judges levels by driving them: a set of clean levels passes,
// one level nobody can finish makes the run exit 1 and names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/tools/generate_track.h"
#include "app/tools/validate_levels.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Without the variable the path is relative to the working directory.
std::string SourceData() {
  const char* dir = std::getenv("BUSWAY_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data";
}

// A short level: one gate with its gap at `gapCentre`; a gap wider than the
// road closes the road with barrels from wall to wall.
std::string GateLevel(float gapCentre, float gapWidth) {
  std::string hurdles;
  // Eleven places from -4.5 to 4.5. The bound is 4.51 so that rounding in the repeated sum does
  // not lose the last one.
  for (float offset = -4.5f; offset <= 4.51f; offset += 0.9f) {
    // With the centre at 1.5 and a width of 5, the places from -0.9 to 3.6 stay empty and five
    // barrels remain. A width of 0 skips nothing, since no distance is below 0, and so closes the
    // road.
    if (std::abs(offset - gapCentre) < gapWidth * 0.5f) continue;
    if (!hurdles.empty()) hurdles += ", ";
    hurdles += R"({"kind": "barrel", "at": 32, "offset": )" + std::to_string(offset) + "}";
  }
  return R"({"duration": 30, "route": ["Start", "Straight", "Finish"], "spawnAt": 8, "hurdles": [)" + hurdles + "]}";
}

// The comma-separated cells of a CSV line.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream row(line);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  return cells;
}

class ValidateLevelsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    namespace fs = std::filesystem;
    fs::copy_file(SourceData() + "/patches.json", dir_.File("patches.json"));
    fs::copy_file(SourceData() + "/vehicles.json", dir_.File("vehicles.json"));
    for (int m = 0; m < kGameModeCount; ++m) {
      fs::create_directories(dir_.File("levels/" + std::string(ModeFolder(static_cast<GameMode>(m)))));
      for (int n = 1; n <= kLevelsPerMode; ++n) {
        SetLevel(static_cast<GameMode>(m), n, GateLevel(n % 2 ? -1.5f : 1.5f, 5.0f));
      }
    }
  }
  void SetLevel(GameMode mode, int n, const std::string& text) {
    std::ofstream(LevelPath(dir_.path(), mode, n)) << text;
  }
  int Run(GameMode mode) {
    ValidateOptions options;
    options.dataDir = dir_.path();
    options.mode = mode;
    options.progress = false;
    ::testing::internal::CaptureStdout();
    int status = RunValidateLevels(options);
    out_ = ::testing::internal::GetCapturedStdout();
    return status;
  }
  // One gate level as a file, driven by every garage vehicle.
  ValidateOptions GateFileForEveryVehicle() {
    std::string level = dir_.File("gate.json");
    std::ofstream(level) << GateLevel(1.0f, 5.0f);
    ValidateOptions options;
    options.dataDir = dir_.path();
    options.file = level;
    options.progress = false;
    options.everyVehicle = true;
    return options;
  }
  testing::TempDir dir_;
  std::string out_;
};

TEST_F(ValidateLevelsTest, CleanLevelsPassForwardsAndBackwards) {
  EXPECT_EQ(Run(GameMode::Classic), 0) << out_;
  EXPECT_NE(out_.find("levels completed: 40 of 40"), std::string::npos) << out_;
  EXPECT_EQ(Run(GameMode::Reverse), 0) << out_;
}

TEST_F(ValidateLevelsTest, AnImpossibleLevelFailsTheRunAndIsNamed) {
  SetLevel(GameMode::Pro, 17, GateLevel(0, 0));  // barrels wall to wall
  EXPECT_EQ(Run(GameMode::Pro), 1);
  // One bad level does not end the run: the other 39 are still driven and counted.
  EXPECT_NE(out_.find("levels completed: 39 of 40"), std::string::npos) << out_;
  EXPECT_NE(out_.find("pro 17 (" + LevelPath(dir_.path(), GameMode::Pro, 17) + ")"), std::string::npos) << out_;
}

TEST_F(ValidateLevelsTest, UnloadableContentFailsWithTheFileNamed) {
  // A level that cannot be parsed also gives status 1, but its path and reason are looked for on
  // stderr, which Run does not capture.
  SetLevel(GameMode::Classic, 3, "{ not json");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Run(GameMode::Classic), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(LevelPath(dir_.path(), GameMode::Classic, 3) + ": not JSON"), std::string::npos) << err;
}

// Redirected to a file (a log, CI), the progress is a line a level, with no
// bar redrawn over itself.
TEST_F(ValidateLevelsTest, RedirectedProgressIsALineALevel) {
  ValidateOptions options;
  options.dataDir = dir_.path();
  options.mode = GameMode::Reverse;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunValidateLevels(options), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err.find('\r'), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), kLevelsPerMode) << err;
  EXPECT_NE(err.find("validate-levels: 1/40 reverse 1\n"), std::string::npos) << err;
  EXPECT_NE(err.find("validate-levels: 40/40 reverse 40\n"), std::string::npos) << err;
}

// The designers' report over one level file: a row for each vehicle, the
// gate's gap as built, a slack that grows as the body narrows, and a plot.
TEST_F(ValidateLevelsTest, TheReportHasARowPerVehicleWithItsSlackAndThePlotIsAPicture) {
  ValidateOptions options = GateFileForEveryVehicle();
  options.report = dir_.File("report.csv");
  options.plot = dir_.File("curve.png");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunValidateLevels(options), 0);
  out_ = ::testing::internal::GetCapturedStdout();

  std::ifstream csv(options.report);
  std::string header, line;
  std::getline(csv, header);
  EXPECT_EQ(header, "mode,number,vehicle,length_m,turns,hurdles,gates,narrowest_gap_m,slack_m,stops,finish,"
                    "autopilot_time_s,duration_s,stars");
  std::map<std::string, float> slack;
  while (std::getline(csv, line)) {
    std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(cells.size(), 14u) << line;
    EXPECT_EQ(cells[0], "classic");
    EXPECT_EQ(cells[6], "1") << "one row of barrels is one gate";
    // Barrels every 0.9 m from -4.5 m, those within 2.5 m of +1 m left out:
    // the way through runs from the barrel at -1.8 m to the one at 3.6 m.
    EXPECT_EQ(cells[7], "4.50") << line;
    EXPECT_FALSE(cells[11].empty()) << "the autopilot finished: " << line;
    slack[cells[2]] = std::stof(cells[8]);
  }
  ASSERT_EQ(slack.size(), 8u) << out_;
  EXPECT_GT(slack["Shuttle Van"], slack["City Bus"]) << "a narrower body has more room";
  EXPECT_GT(slack["City Bus"], slack["Airport Bus"]);
  // (4.5 m - 2.5 m) / 2 each side, less the planner's cells.
  EXPECT_NEAR(slack["City Bus"], 0.9f, 0.15f);

  std::ifstream png(options.plot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  options.report = dir_.File("no/such/folder/report.csv");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunValidateLevels(options), 1);
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write " + options.report), std::string::npos);
}

// The final poses: a row a drive, the vehicle past the gate near the level's
// end, and the same file, byte for byte, from a second run (the drive is
// deterministic; a change meant to keep every drive compares two of these).
TEST_F(ValidateLevelsTest, ThePosesFileHasEachDrivesFinalPoseTheSameRunAfterRun) {
  ValidateOptions options = GateFileForEveryVehicle();
  auto run = [&](const std::string& poses) {
    options.poses = dir_.File(poses);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunValidateLevels(options), 0);
    ::testing::internal::GetCapturedStdout();
    std::ifstream in(options.poses);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string first = run("first.csv");
  EXPECT_EQ(first, run("second.csv"));
  std::stringstream rows(first);
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line, "mode,number,vehicle,x,y,z,yaw");
  int drives = 0;
  while (std::getline(rows, line)) {
    std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(cells.size(), 7u) << line;
    EXPECT_GT(std::stof(cells[5]), 32.0f) << "ended beyond the gate: " << line;
    ++drives;
  }
  EXPECT_EQ(drives, 8);

  options.poses = dir_.File("no/such/folder/poses.csv");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunValidateLevels(options), 1);
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

// The longest track the generator makes (200 pieces, kilometres of road)
// takes longer than any fixed limit would allow; the limit follows the
// level's own duration, so the sound track passes.
TEST_F(ValidateLevelsTest, TheLongestGeneratedTrackIsDrivenToItsFinish) {
  GenerateTrackOptions generate;
  generate.dataDir = SourceData();
  generate.length = 200;
  generate.hurdles = 200;
  generate.seed = 3;
  generate.out = dir_.File("long.json");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunGenerateTrack(generate), 0);
  ::testing::internal::GetCapturedStdout();
  ValidateOptions options;
  options.dataDir = dir_.path();
  options.file = generate.out;
  options.progress = false;
  ::testing::internal::CaptureStdout();
  int status = RunValidateLevels(options);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("levels completed: 1 of 1"), std::string::npos) << out;
}

}  // namespace
}  // namespace busway
