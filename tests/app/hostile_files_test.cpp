// A launch given files that are no files: a device that never ends, a fifo
// nobody writes to. Each is refused at once with a line that says so, and the
// game reaches its menu on its defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/runtime/game_runtime.h"
#include "app/script/script_runner.h"
#include "engine/core/core.h"
#include "game/state/game_state.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

TEST(HostileFiles, ConfigurationsThatAreNoRegularFilesAreRefusedWithoutWaiting) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    std::string config, remote;
  } cases[] = {
      {"/dev/zero", "file:///dev/zero"},
      {dir.File("fifo"), "file://" + dir.File("fifo")},
  };
  int run = 0;
  for (const Case& c : cases) {
    for (int scene : {0, 1}) {
      SCOPED_TRACE(c.config + " from scene " + std::to_string(scene));
      testing::ResetProcessState();
      ResetGameState();
      auto log = std::make_shared<MemorySink>(100'000);
      LaunchOptions options;
      options.headless = true;
      options.dataDir = dir.File("data" + std::to_string(++run));  // a fresh install each time
      options.configFile = c.config;
      options.remoteConfigUrl = c.remote;
      options.scene = scene;
      GameRuntime runtime(options);
      ASSERT_TRUE(runtime.Boot());
      Log::AddSink(log);
      ::testing::internal::CaptureStderr();
      int status = RunScriptText(runtime, scene == 0 ? "wait 2\nexpect-active PrivacyNotice\n"
                                                     : "wait 2\nexpect-active Mainmenu\n");
      std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, 0) << err;
      EXPECT_TRUE(log->Contains("not a regular file"));
    }
  }
}

}  // namespace
}  // namespace busway
