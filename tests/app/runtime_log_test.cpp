// Where the log goes: a headless run prints it all; a window keeps the
// console for warnings and errors and writes everything to a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runtime/game_runtime.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// What one launch wrote to each console stream, kept apart so that a test can tell which one a
// line went to.
struct Output {
  std::string out, err;
};

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RuntimeLogTest : public ::testing::Test {
 protected:
  // Boots a runtime, logs one info line and one warning, and returns the console text. With an
  // empty logFile a window writes to busway.log in the data folder and a headless run to the
  // console; "-" asks for the console.
  Output Launch(bool headless, const std::string& logFile) {
    testing::ResetProcessState();
    LaunchOptions options;
    options.headless = headless;
    options.dataDir = dir.path();
    options.logFile = logFile;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
      // The inner block destroys the runtime before the captures are read, so anything it prints
      // on the way out is included.
      GameRuntime runtime(options);
      EXPECT_TRUE(runtime.Boot());
      Log::Info("an info line");
      Log::Warning("a warning line");
    }
    Output o;
    o.out = ::testing::internal::GetCapturedStdout();
    o.err = ::testing::internal::GetCapturedStderr();
    return o;
  }
  testing::TempDir dir;
};

TEST_F(RuntimeLogTest, AWindowWritesTheFullLogToItsFileAndShowsOnlyWarnings) {
  Output o = Launch(false, "");
  std::string file = dir.File("busway.log");
  EXPECT_NE(o.out.find("busway: the log is in " + file), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("an info line"), std::string::npos);
  EXPECT_NE(o.err.find("warning: a warning line"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("an info line"), std::string::npos);
  std::string logged = Read(file);
  EXPECT_NE(logged.find("an info line"), std::string::npos);
  EXPECT_NE(logged.find("warning: a warning line"), std::string::npos);

  // The next launch starts a new file and keeps the last one beside it.
  Launch(false, "");
  // Both launches log the same text; it is the .1 name that shows the first file was kept.
  EXPECT_NE(Read(file + ".1").find("an info line"), std::string::npos);
}

TEST_F(RuntimeLogTest, DashSendsAWindowsLogToTheConsoleAndHeadlessRunsPrintEverything) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window with --log -");
    Output o = Launch(headless, headless ? "" : "-");
    EXPECT_NE(o.out.find("an info line"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("warning: a warning line"), std::string::npos);
    // The warning is already on stdout here. A copy on stderr, where a window logging to a file
    // puts it, would show it twice on a terminal.
    EXPECT_EQ(o.err.find("a warning line"), std::string::npos) << "each line once";
    EXPECT_FALSE(std::filesystem::exists(dir.File("busway.log")));
  }
}

// --log names the file itself: a link there is not followed.
TEST_F(RuntimeLogTest, ALogFileThatIsALinkIsRefusedAndWhatItPointsToIsUntouched) {
  testing::TempDir outside;
  std::ofstream(outside.File("victim")) << "theirs\n";
  std::filesystem::create_symlink(outside.File("victim"), dir.File("run.log"));
  testing::ResetProcessState();
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir.path();
  options.logFile = dir.File("run.log");
  ::testing::internal::CaptureStderr();
  GameRuntime runtime(options);
  EXPECT_FALSE(runtime.Boot());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot open the log file " + dir.File("run.log") + ": a link"), std::string::npos) << err;
  EXPECT_EQ(Read(outside.File("victim")), "theirs\n");
}

}  // namespace
}  // namespace busway
