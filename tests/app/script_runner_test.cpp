/*
 * Plays short script texts in headless runs and judges them by exit status and captured stderr.
 * Status 0 is a script that passed, 1 one that failed while playing, and 2 one that could not be
 * used at all. Script hands its text to PlayScript, which resets the process state and boots a
 * runtime first; MissingScriptFile does its own reset and boot, since it calls RunScriptFile. Runs
 * within one test share that test's data folder.
 */
#include <gtest/gtest.h>

#include "app/runtime/game_runtime.h"
#include "app/script/script_commands.h"
#include "app/script/script_runner.h"
#include "tests/app/script_run.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

using testing::ScriptRun;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRun Script(const std::string& text, int scene = 0) { return testing::PlayScript(dir.path(), scene, text); }
  testing::TempDir dir;
};

TEST_F(ScriptRunnerTest, EveryCoreCommandPasses) {
  // The frames 1000000 after quit shows that quit ends the script: the status stays 0 although
  // another command follows.
  ScriptRun r = Script(R"(# set-pref before the first frame counts before the first scene is built
set-pref "Unlocked Level" 3
set-pref "Privacy" 1
expect-pref "Unlocked Level" 3
expect-pref "Never Stored" absent
frames 2
expect-scene 0
expect-active LoadingPanel
expect-inactive "PrivacyNotice"
wait 1.5
expect-log "Scene loaded: FirstRun"
expect-no-log "error:"
quit
frames 1000000
)");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ScriptRunnerTest, AWrongExpectationFailsNamingTheLine) {
  ScriptRun r = Script("frames 1\n\nexpect-scene 1\nframes 1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 3: expected scene 1, got scene 0"), std::string::npos) << r.err;
  r = Script("frames 1\nexpect-active Nobody\n");
  EXPECT_NE(r.err.find("script line 2: expected \"Nobody\" active, got no object of that name"), std::string::npos);
  r = Script("expect-pref \"Unlocked Level\" 2\n");
  EXPECT_NE(r.err.find("expected \"Unlocked Level\" = 2, got absent"), std::string::npos) << r.err;
}

TEST_F(ScriptRunnerTest, PositionAlphaAndScaleReadWhatIsShown) {
  ScriptRun r = Script(R"(frames 2
expect-position LoadingPanel 0 0
expect-position LoadingTitle 0 160
expect-alpha LoadingPanel 1
expect-scale LoadingPanel 1
quit
)");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::pair<const char*, const char*> cases[] = {
      {"frames 2\nexpect-position LoadingTitle 0 150\n",
       "script line 2: expected \"LoadingTitle\" at (0, 150), got (0, 160)"},
      {"frames 2\nexpect-alpha LoadingPanel 0.5\n", "expected \"LoadingPanel\" at alpha 0.5, got alpha 1"},
      {"frames 2\nexpect-scale LoadingPanel 2\n", "expected \"LoadingPanel\" at scale 2, got scale (1, 1)"},
      {"frames 2\nexpect-alpha Nobody 1\n", "got no object of that name"},
  };
  for (auto [text, message] : cases) {
    ScriptRun failed = Script(text);
    EXPECT_EQ(failed.status, 1) << text;
    EXPECT_NE(failed.err.find(message), std::string::npos) << text << " gave: " << failed.err;
  }
  // An argument that is no number makes the script unusable, status 2; a readable but wrong number
  // is a failed expectation, status 1.
  ScriptRun bad = Script("expect-position LoadingPanel left 0\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("expected a number, not \"left\""), std::string::npos) << bad.err;
}

// The pause panel's Quit ends the game: what it left can still be checked,
// but a script that goes on acting fails rather than passing unplayed.
TEST_F(ScriptRunnerTest, AfterTheGameQuitsOnlyExpectationsRun) {
  const std::string start = "set-pref \"CutScene\" 0\nwait 2.5\nkey Escape 0.1\nclick Quit\n";
  ScriptRun r = Script(start + "expect-active LevelPause\nexpect-pref \"CutScene\" 0\nquit\n", 2);
  EXPECT_EQ(r.status, 0) << r.err;
  r = Script(start + "expect-pref \"CutScene\" 0\nwait 1\nexpect-scene 2\n", 2);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 6: expected the game running for wait, got it ended at line 4"), std::string::npos)
      << r.err;
}

TEST_F(ScriptRunnerTest, UnusableScriptsStopBeforeAnythingRuns) {
  // The limit on seconds is the frame limit at 60 frames a second: 100000000 / 60 = 1666666.67,
  // cut to 1666666. In the last case the space after \xff ends the hex escape, and byte 0xff never
  // occurs in valid UTF-8.
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\nfly 3\n", "script line 2: unknown command \"fly\""},
      {"frames many\n", "script line 1: N must be a whole number of frames"},
      {"wait -1\n", "script line 1: S must be seconds"},
      // No longer than --frames allows: a run that never ends is no test.
      {"wait 1e308\n", "script line 1: S must be seconds (0 to 1666666), not \"1e308\""},
      {"wait 1e7\n", "script line 1: S must be seconds (0 to 1666666)"},
      {"key Up 1e7\n", "script line 1: S must be seconds (0 to 1666666)"},
      {"hold Play 1e7\n", "script line 1: S must be seconds (0 to 1666666)"},
      {"frames 2147483647\n", "script line 1: N must be a whole number of frames (0 to 100000000)"},
      {"frames 1 2\n", "script line 1: wrong number of arguments; usage: frames N"},
      {"expect-log \"open\n", "script line 1: unterminated quoted text"},
      {"set-pref KEY 1.5\n", "script line 1: N must be a whole number"},
      {"frames 1\nset-pref \"Unlocked\xff Level\" 1\n", "script line 2: KEY must be UTF-8 text"},
  };
  for (auto [text, message] : cases) {
    ScriptRun r = Script(text);
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_NE(r.err.find(message), std::string::npos) << text << " gave: " << r.err;
  }
}

// The run keeps only its last lines in memory; a script's log expectations
// still see every line since the start.
TEST_F(ScriptRunnerTest, LogExpectationsReachPastTheBoundedMemoryLog) {
  RegisterAllCommands();
  // Registration takes no runtime, so the command is in place before Script builds one. It logs
  // filler 0 to filler N-1, then fails if the memory log holds more than 5000 lines.
  ScriptCommands::Register({"log-lines", "log-lines N", 1, 1, nullptr, [](ScriptContext& ctx, const ScriptLine& l) {
                              for (int i = 0; i < std::stoi(l.args[0]); ++i) Log::Info("filler " + std::to_string(i));
                              size_t kept = ctx.runtime.log().Lines().size();
                              if (kept > 5000) return CommandOutcome::Fail("at most 5000 lines kept", std::to_string(kept));
                              return CommandOutcome::Pass();
                            }});
  // With 6000 fillers and at most 5000 lines kept, the scene line logged during frames 1 has left
  // memory by the time it is looked for. The fillers end at 5999, so filler 6000 must not be
  // found.
  ScriptRun r = Script(
      "frames 1\nlog-lines 6000\nexpect-log \"Scene loaded: FirstRun (0)\"\nexpect-log \"filler 5999\"\n"
      "expect-no-log \"filler 6000\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // expect-no-log has to look back as far, or it would pass wrongly here. Its failure quotes the
  // whole line found, including the (0) that the searched text lacks.
  r = Script("frames 1\nlog-lines 6000\nexpect-no-log \"Scene loaded: FirstRun\"\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 3: expected no log line containing \"Scene loaded: FirstRun\", got \"Scene loaded: "
                       "FirstRun (0)\""),
            std::string::npos)
      << r.err;
}

TEST_F(ScriptRunnerTest, MissingScriptFile) {
  testing::ResetProcessState();
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir.path();
  GameRuntime runtime(options);
  ASSERT_TRUE(runtime.Boot());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunScriptFile(runtime, dir.File("none.script")), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read the script"), std::string::npos);
}

}  // namespace
}  // namespace busway
