// validate-levels judges levels by driving them: a set of clean levels passes,
// one level nobody can finish makes the run exit 1 and names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/tools/validate_levels.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

std::string SourceData() {
  const char* dir = std::getenv("BUSWAY_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data";
}

// A short level: one gate with its gap at `gapCentre`; a gap wider than the
// road closes the road with barrels from wall to wall.
std::string GateLevel(float gapCentre, float gapWidth) {
  std::string hurdles;
  for (float offset = -4.5f; offset <= 4.51f; offset += 0.9f) {
    if (std::abs(offset - gapCentre) < gapWidth * 0.5f) continue;
    if (!hurdles.empty()) hurdles += ", ";
    hurdles += R"({"kind": "barrel", "at": 32, "offset": )" + std::to_string(offset) + "}";
  }
  return R"({"duration": 30, "route": ["Start", "Straight", "Finish"], "spawnAt": 8, "hurdles": [)" + hurdles + "]}";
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
  EXPECT_NE(out_.find("levels completed: 39 of 40"), std::string::npos) << out_;
  EXPECT_NE(out_.find("pro 17 (" + LevelPath(dir_.path(), GameMode::Pro, 17) + ")"), std::string::npos) << out_;
}

TEST_F(ValidateLevelsTest, UnloadableContentFailsWithTheFileNamed) {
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

}  // namespace
}  // namespace busway
