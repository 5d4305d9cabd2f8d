// generate-track as a level designer runs it: the same seed gives the same
// tracks and file, a too short track or an incomplete piece library fails
// the command, and the levels it writes are driven clean by validate-levels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/tools/generate_track.h"
#include "app/tools/render_level.h"
#include "app/tools/validate_levels.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Without BUSWAY_SOURCE_DIR the data folder is looked for under the current directory, so the
// tests then have to be started from the source root.
std::string SourceData() {
  const char* dir = std::getenv("BUSWAY_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data";
}

// Binary mode keeps line endings as they are, so two results compare byte for byte. A file that
// cannot be opened reads as empty text.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GenerateTrackTest : public testing::EngineTest {
 protected:
  // The options come by value, so filling in the data folder leaves the caller's copy alone. Each
  // call overwrites out_ and err_; a test that compares two runs must copy the first output before
  // the second.
  int Generate(GenerateTrackOptions options) {
    if (options.dataDir.empty()) options.dataDir = SourceData();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = RunGenerateTrack(options);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // Only stdout is captured, so err_ still holds what the last Generate wrote.
  int Validate(const std::string& file) {
    ValidateOptions options;
    options.dataDir = SourceData();
    options.file = file;
    options.progress = false;
    ::testing::internal::CaptureStdout();
    int status = RunValidateLevels(options);
    out_ = ::testing::internal::GetCapturedStdout();
    return status;
  }
  testing::TempDir dir_;
  std::string out_, err_;
};

TEST_F(GenerateTrackTest, TheSameSeedGivesTheSameTracksAndFile) {
  GenerateTrackOptions options;
  options.runs = 3;
  options.seed = 5;
  options.out = dir_.File("a.json");
  ASSERT_EQ(Generate(options), 0) << err_;
  std::string first = out_;
  options.out = dir_.File("b.json");
  ASSERT_EQ(Generate(options), 0) << err_;
  // The two runs differ in their output path, so equal text also means that the path is not
  // printed.
  EXPECT_EQ(out_, first);
  EXPECT_EQ(Read(dir_.File("a.json")), Read(dir_.File("b.json")));

  // A line a run; only the last level is still active.
  std::istringstream lines(first);
  std::string line;
  for (int run = 1; run <= 3; ++run) {
    ASSERT_TRUE(std::getline(lines, line));
    std::string head = "Level " + std::to_string(run) + (run == 3 ? ": active, style " : ": inactive, style ");
    // rfind with position 0 can match only at the start of the line, so this is a prefix check.
    // For run 3 the prefix is "Level 3: active, style ".
    EXPECT_EQ(line.rfind(head, 0), 0u) << line;
    EXPECT_NE(line.find(", pieces Start"), std::string::npos) << line;
    EXPECT_NE(line.find(", hurdles "), std::string::npos) << line;
  }
  EXPECT_FALSE(std::getline(lines, line));

  // out still names b.json, so this run also replaces a regular file that is already there.
  options.seed = 6;
  ASSERT_EQ(Generate(options), 0) << err_;
  EXPECT_NE(out_, first);
}

// --hurdles N is a most: no run stands up more, and a long track with room
// for them reaches it.
TEST_F(GenerateTrackTest, NoTrackGetsMoreHurdlesThanAsked) {
  for (int most : {0, 1, 2}) {
    SCOPED_TRACE("--hurdles " + std::to_string(most));
    GenerateTrackOptions options;
    options.length = 10;
    options.hurdles = most;
    options.runs = 8;
    options.seed = 11;
    ASSERT_EQ(Generate(options), 0) << err_;
    std::istringstream lines(out_);
    int runs = 0, reached = 0;
    for (std::string line; std::getline(lines, line); ++runs) {
      size_t at = line.rfind(", hurdles ");
      ASSERT_NE(at, std::string::npos) << line;
      // ", hurdles " is 10 characters long, so at + 10 is the first digit of the count, and stoi
      // stops at the first character after the number.
      int hurdles = std::stoi(line.substr(at + 10));
      EXPECT_LE(hurdles, most) << line;
      if (hurdles == most) ++reached;
    }
    EXPECT_EQ(runs, 8);
    // The upper bound alone would also hold for a generator that placed no hurdles; at least one
    // of the eight runs has to reach it.
    EXPECT_GT(reached, 0) << out_;
  }
}

// --out names the designer's file: a device node, a link or a folder there is
// theirs, and so is a file beside it at the temporary's name.
TEST_F(GenerateTrackTest, TheOutputReplacesOnlyARegularFileAndNothingBesideIt) {
  std::ofstream(dir_.File("theirs")) << "theirs";
  std::filesystem::create_symlink(dir_.File("theirs"), dir_.File("link.json"));
  std::filesystem::create_directory(dir_.File("folder.json"));
  GenerateTrackOptions options;
  for (std::string out : {std::string("/dev/null"), dir_.File("link.json"), dir_.File("folder.json")}) {
    SCOPED_TRACE(out);
    options.out = out;
    EXPECT_EQ(Generate(options), 1);
    EXPECT_NE(err_.find("generate-track: " + out + ": "), std::string::npos) << err_;
    EXPECT_NE(err_.find("not replaced"), std::string::npos) << err_;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link.json")));
  // The link's target must be unchanged too: writing through the link would have kept the link
  // itself but lost this text.
  EXPECT_EQ(Read(dir_.File("theirs")), "theirs");

  std::ofstream(dir_.File("track.json.tmp")) << "theirs too";
  options.out = dir_.File("track.json");
  ASSERT_EQ(Generate(options), 0) << err_;
  EXPECT_EQ(Read(dir_.File("track.json.tmp")), "theirs too");
  EXPECT_NE(Read(dir_.File("track.json")).find("\"route\""), std::string::npos);
}

TEST_F(GenerateTrackTest, ATooShortTrackOrAnIncompleteLibraryFailsTheCommand) {
  GenerateTrackOptions options;
  options.length = 1;
  options.out = dir_.File("short.json");
  EXPECT_EQ(Generate(options), 1);
  EXPECT_NE(err_.find("error: Track Length should be greater than 1"), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
  EXPECT_FALSE(std::filesystem::exists(options.out));

  std::string pieces = Read(SourceData() + "/patches.json");
  size_t at = pieces.find("{\"name\": \"Finish Rods\"");
  // erase throws when its position is npos, so a renamed piece has to stop the test here.
  ASSERT_NE(at, std::string::npos);
  // Cuts from the opening brace up to the line break, which removes the whole piece only while
  // patches.json keeps each piece on one line.
  pieces.erase(at, pieces.find('\n', at) - at);
  std::ofstream(dir_.File("patches.json")) << pieces;
  // Clears the length of 1, which would otherwise fail the command before the missing piece is
  // reported.
  options = {};
  options.dataDir = dir_.path();
  EXPECT_EQ(Generate(options), 1);
  EXPECT_NE(err_.find("style Rods has no FinishPoint piece"), std::string::npos) << err_;
}

TEST_F(GenerateTrackTest, GeneratedLevelsAreDrivenCleanAndCanBePictured) {
  struct Kind {
    int length, hurdles;
    bool containers;
    int firstSeed, seeds;
  } kinds[] = {{6, 3, false, 1, 6}, {12, 12, true, 100, 4}};
  for (const Kind& k : kinds) {
    for (int seed = k.firstSeed; seed < k.firstSeed + k.seeds; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", length " + std::to_string(k.length));
      GenerateTrackOptions options;
      options.length = k.length;
      options.hurdles = k.hurdles;
      options.containers = k.containers;
      options.seed = static_cast<uint64_t>(seed);
      options.out = dir_.File("track.json");
      ASSERT_EQ(Generate(options), 0) << err_;
      EXPECT_EQ(Validate(options.out), 0) << Read(options.out) << out_;
    }
  }
  RenderLevelOptions render;
  render.dataDir = SourceData();
  // Each round wrote to the same file, so the picture is of the last level, seed 103 at length 12.
  render.file = dir_.File("track.json");
  render.output = dir_.File("track.png");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunRenderLevel(render), 0);
  ::testing::internal::GetCapturedStdout();
  // A PNG file starts with byte 0x89 followed by the letters PNG, so the check skips the first
  // byte.
  EXPECT_EQ(Read(render.output).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace busway
