// The interface script commands on the real main menu: what passes, what
// fails and how the failure reads, and arguments refused before anything runs.

#include <gtest/gtest.h>

#include "tests/app/script_run.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Each test plays small scripts through Script and judges the result by its exit status and text.
// Status 0 means the script ran to its end, 1 that a command failed while it ran, and 2 that an
// argument was refused. Printed lines are looked for in the output, failures and refusals in the
// error text. Runs within one test share the directory, while each test gets a fresh fixture and
// so its own.
class UiCommandsTest : public ::testing::Test {
 protected:
  using Run = testing::ScriptRun;
  Run Script(const std::string& text) { return testing::PlayScript(dir.path(), 1, text); }
  testing::TempDir dir;
};

constexpr const char* kToClassic = "wait 2.1\nclick Play\nclick Classic\nframes 1\n";

TEST_F(UiCommandsTest, InteractableAndSpriteHoldForWhatThePlayerSees) {
  // The two Back clicks leave the level list before RateUs is clicked. Star3 is checked on both
  // sides of its click, so a sprite that never changes fails the test.
  Run r = Script(std::string(kToClassic) +
                 "expect-interactable Level01\nexpect-not-interactable Level02\nclick LevelsBack\nclick ModeBack\n"
                 "click RateUs\nexpect-sprite Star3 \"WhiteStar\"\nclick Star3\nexpect-sprite Star3 \"YellowStar\"\n"
                 "drag 900 300 400 300 0.5\n");
  EXPECT_EQ(r.status, 0) << r.err;

  struct Case {
    std::string script;
    const char* message;
  } failures[] = {
      {std::string(kToClassic) + "expect-interactable Level02\n",
       "script line 5: expected \"Level02\" interactable, got not interactable"},
      {std::string(kToClassic) + "expect-not-interactable Level01\n",
       "expected \"Level01\" not interactable, got interactable"},
      {"frames 1\nexpect-interactable Level01\n", "\"Level01\" is not active"},
      {"frames 1\nexpect-interactable MenuLoadingTitle\n", "\"MenuLoadingTitle\" has no button"},
      {"wait 2.1\nexpect-sprite Play \"Star\"\n", "expected \"Play\" showing the sprite \"Star\", got no sprite"},
      {"frames 1\nexpect-sprite Nobody \"Star\"\n", "no object is named \"Nobody\""},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.script);
    r = Script(c.script);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A print shows what is there and never stops the script: a missing name is
// said, not failed, and a game that quit by itself leaves its state to print.
TEST_F(UiCommandsTest, PrintsShowStateWithoutFailing) {
  Run r = Script(std::string(kToClassic) +
                 "set-pref \"Whole\" 3\nprint-pref \"Whole\"\nprint-pref \"ModeID\"\nprint-pref \"Nothing\"\n"
                 "print-text LevelsBack\nprint-text Nobody\nprint-position Nobody\nprint-position ClassicLevels\n"
                 "click LevelsBack\nclick ModeBack\nclick Exit\nclick QuitYes\nprint-pref \"Whole\"\n");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"script line 6: \"Whole\" = 3\n", "script line 7: \"ModeID\" = 0\n",
                           "script line 8: \"Nothing\" = absent\n", "script line 11: \"Nobody\": no object",
                           "script line 10: \"Nobody\": no object is named \"Nobody\"",
                           "script line 12: \"ClassicLevels\" at (", "script line 17: \"Whole\" = 3\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << " not in:\n" << r.out;
  }
  // Stops at the opening quote, so the caption's wording is free to change.
  EXPECT_NE(r.out.find("script line 9: \"LevelsBack\" shows \""), std::string::npos) << r.out;
}

TEST_F(UiCommandsTest, ADragNeedsFourPixelsAndADuration) {
  // In turn: three arguments where five are needed, a word for a number, and a duration below
  // zero.
  const std::pair<const char*, const char*> cases[] = {
      {"drag 0 0 10\n", "wrong number of arguments; usage: drag X0 Y0 X1 Y1 S"},
      {"drag left 0 10 10 1\n", "X0 Y0 X1 Y1 must be screen pixels, not \"left\""},
      {"drag 0 0 10 10 -1\n", "S must be seconds (0 to 1666666)"},
  };
  for (auto [text, message] : cases) {
    Run r = Script(text);
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_NE(r.err.find(message), std::string::npos) << text << " gave: " << r.err;
  }
}

TEST_F(UiCommandsTest, AFingerIsANumberFromOneToTen) {
  // 0 and 11 sit just outside the range at either end.
  for (const char* text : {"touch-down 0 Gas\n", "touch-down 11 Gas\n", "touch-up thumb\n", "touch-up -1\n"}) {
    Run r = Script(text);
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_NE(r.err.find("F must be a finger from 1 to 10"), std::string::npos) << text << " gave: " << r.err;
  }
  // 3 is in range, so the argument is accepted and the command fails only when run: status 1, not
  // 2.
  Run r = Script("touch-up 3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("finger 3 is not down"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace busway
