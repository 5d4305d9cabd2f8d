/*
 * Checks the script commands that look at pending notifications. The fixture leaves one reminder,
 * id 1234 with a delay of 86400 s, and each script then runs on the same folder. Status 0 means
 * the expectations held, 1 that one failed, 2 that a line could not be used.
 */
#include <gtest/gtest.h>

#include "game/menus/daily_notification.h"
#include "sdk/notifications/notification_scheduler.h"
#include "tests/app/script_run.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Scripts see what the game left pending in the run's data folder, a file an
// earlier run wrote included.
class NotificationCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NotificationScheduler earlier;
    earlier.set_folder(dir.path());
    NotificationRequest reminder;
    reminder.id = 1234;
    reminder.title = "Busway";
    reminder.delaySeconds = 86400;
    // Schedule returns an error text, empty on success. A failure ends the test here, since the
    // expectations need this reminder.
    ASSERT_EQ(earlier.Schedule(reminder), "");
  }
  using Run = testing::ScriptRun;
  // Scene 2: the gameplay scene schedules no reminder of its own.
  Run Script(const std::string& text) { return testing::PlayScript(dir.path(), 2, text); }
  testing::TempDir dir;
};

TEST_F(NotificationCommandsTest, ExpectationsHoldOnlyForWhatIsPending) {
  Run r = Script("frames 1\nexpect-notification 1234 86400\nexpect-no-notification 2\n");
  EXPECT_EQ(r.status, 0) << r.err;

  // The first three are well formed but do not match the reminder. The last three are malformed: a
  // word for the id, a negative delay, a missing argument.
  struct Case {
    const char* script;
    int status;
    const char* message;
  } cases[] = {
      {"expect-notification 1234 3600\n", 1,
       "expected notification 1234 pending with a delay of 3600 s, got a delay of 86400 s"},
      {"expect-notification 2 60\n", 1, "expected notification 2 pending with a delay of 60 s, got only 1234 pending"},
      {"expect-no-notification 1234\n", 1, "expected no notification 1234 pending, got one with a delay of 86400 s"},
      {"expect-notification daily 60\n", 2, "ID must be a whole number"},
      {"expect-notification 1234 -1\n", 2, "SECONDS must be a number of seconds"},
      {"expect-no-notification\n", 2, "expect-no-notification ID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    r = Script(c.script);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace busway
