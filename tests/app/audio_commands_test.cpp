/*
 * Plays short scripts in scene 2 and judges the audio expectations by exit status and stderr.
 * Expectations that hold give 0, one that fails gives 1 with a message saying what was found
 * instead, and an unknown clip name gives 2. Each script is a fresh run, so a pause in one does
 * not carry into the next.
 */
#include <gtest/gtest.h>

#include "tests/app/script_run.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// A level started straight from the command line: its music plays, the
// surviving sound object is there and quiet.
class AudioCommandsTest : public ::testing::Test {
 protected:
  using Run = testing::ScriptRun;
  Run Script(const std::string& text) { return testing::PlayScript(dir.path(), 2, text); }
  testing::TempDir dir;
};

TEST_F(AudioCommandsTest, PlayingAndSilentHoldOnlyForWhatSounds) {
  Run r = Script("frames 2\nexpect-playing GPmusic \"gameplay_music\"\nexpect-silent SoundManager\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The pause panel holds every game sound with the listener's pause.
  r = Script("wait 3\nclick Pause\nexpect-silent GPmusic\n");
  EXPECT_EQ(r.status, 0) << r.err;

  struct Case {
    const char* script;
    const char* message;
  };
  // The first five keep apart the reasons why a clip is not heard: another clip, none, no such
  // object, no audio source, held by the pause. The last asks for silence while music plays.
  const Case failures[] = {
      {"frames 2\nexpect-playing GPmusic \"menu_music\"\n",
       "script line 2: expected \"GPmusic\" playing \"menu_music\", got \"gameplay_music\""},
      {"frames 2\nexpect-playing SoundManager \"click\"\n",
       "script line 2: expected \"SoundManager\" playing \"click\", got nothing playing"},
      {"frames 2\nexpect-playing Nobody \"click\"\n", "got no active object of that name"},
      {"frames 2\nexpect-playing GameplayController \"click\"\n", "got no audio source on it"},
      {"wait 3\nclick Pause\nexpect-playing GPmusic \"gameplay_music\"\n",
       "expected \"GPmusic\" playing \"gameplay_music\", got a source held by the listener's pause"},
      {"frames 2\nexpect-silent GPmusic\n",
       "script line 2: expected \"GPmusic\" silent, got \"gameplay_music\" playing on \"GPmusic\""},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.script);
    r = Script(c.script);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }

  // Clip names are case-sensitive: only the capitals differ from the clip that plays above.
  r = Script("frames 2\nexpect-playing GPmusic \"Gameplay_Music\"\n");
  EXPECT_EQ(r.status, 2) << "a clip that does not exist is a mistake in the script";
  EXPECT_NE(r.err.find("script line 2: unknown clip \"Gameplay_Music\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace busway
