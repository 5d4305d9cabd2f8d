#pragma once
// Plays a script text in a fresh headless run on the test's data folder, as
// `busway --headless --script` would, and keeps what it wrote to stderr and stdout.

#include <gtest/gtest.h>

#include <string>

#include "app/runtime/game_runtime.h"
#include "app/script/script_runner.h"
#include "game/state/game_state.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

struct ScriptRun {
  int status;
  std::string err;
  std::string out;
};

inline ScriptRun PlayScript(const std::string& dataDir, int scene, const std::string& text) {
  ResetProcessState();
  ResetGameState();  // the event hub's subscribers of the last run's scene go too
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dataDir;
  options.scene = scene;
  GameRuntime runtime(options);
  EXPECT_TRUE(runtime.Boot());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  int status = RunScriptText(runtime, text);
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, ::testing::internal::GetCapturedStderr(), out};
}

}  // namespace busway::testing
