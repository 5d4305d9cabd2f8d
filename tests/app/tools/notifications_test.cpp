/*
 * Runs the notifications listing on a temporary data folder and checks its status, its rows and
 * its errors. The store is absent, written by hand as JSON, or left behind by real headless
 * launches that open the main menu. List passes its own string streams to RunNotifications, so
 * stdout need not be captured.
 */
#include "app/tools/notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runtime/game_runtime.h"
#include "engine/core/core.h"
#include "game/scenes/game_scenes.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
namespace fs = std::filesystem;

struct Listing {
  int status;
  std::string out, err;
};

class NotificationsToolTest : public ::testing::Test {
 protected:
  Listing List() {
    std::ostringstream out, err;
    int status = RunNotifications({dir.path()}, out, err);
    return {status, out.str(), err.str()};
  }
  testing::TempDir dir;
};

TEST_F(NotificationsToolTest, AFolderWithoutRemindersSaysSoAndAnUnusableFileFailsUntouched) {
  Listing none = List();
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "no pending notifications\n");

  std::ofstream(dir.File("notifications.json")) << "{\"pending\": [";
  Listing bad = List();
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("notifications.json is unusable (not JSON: "), std::string::npos) << bad.err;
  EXPECT_TRUE(fs::exists(dir.File("notifications.json"))) << "listing never sets the player's file aside";
}

// A damaged or hostile store: the listing refuses numbers it cannot show
// truly, and never writes a control character to the terminal.
TEST_F(NotificationsToolTest, ADamagedStoreIsRefusedOrShownSafely) {
  // The arguments go into the JSON as they stand, so a title brings its own quotes and a number
  // may be one that no C++ integer type could hold.
  auto entry = [](const std::string& id, const std::string& at, const std::string& title) {
    return R"({"pending": [{"id": )" + id + R"(, "delaySeconds": 60, "scheduledAtUtc": )" + at +
           R"(, "title": )" + title + "}]}";
  };
  struct Case {
    std::string file, err;
  } refused[] = {
      {entry("1", "1e308", "\"t\""), "delay or time out of range"},
      {entry("9223372036854775808", "0", "\"t\""), "an id is not a whole number of 32 bits"},
      {entry("-2147483649", "0", "\"t\""), "an id is not a whole number of 32 bits"},
      {entry("1.5", "0", "\"t\""), "an id is not a whole number of 32 bits"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.file);
    std::ofstream(dir.File("notifications.json")) << c.file;
    Listing listing = List();
    EXPECT_EQ(listing.status, 1);
    EXPECT_NE(listing.err.find(c.err), std::string::npos) << listing.err;
  }

  std::ofstream(dir.File("notifications.json"))
      << entry("2147483647", "0", R"("\u001b]0;owned\u0007Bus\u009b2J \u00e9t\u00e9\tok")");
  Listing shown = List();
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "2147483647\t60\t1970-01-01T00:01:00Z\t\\x1b]0;owned\\x07Bus\\xc2\\x9b2J \u00e9t\u00e9 ok\t\n");
}

// Each launch opens the menu, and the first launch opens it three times over:
// however often the player comes back, one reminder waits, a day after the last visit.
TEST_F(NotificationsToolTest, ListsExactlyOneDailyReminderAfterManyMenuVisits) {
  for (int launch = 0; launch < 2; ++launch) {
    // Only the process state is reset between launches; the folder stays, so the second launch
    // finds the first one's reminder.
    testing::ResetProcessState();
    LaunchOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    options.scene = kMainMenuScene;
    GameRuntime runtime(options);
    ASSERT_TRUE(runtime.Boot());
    runtime.Frames(3);
    // The boot opens the menu once and this loop twice more on the first launch; the second launch
    // opens it only by booting, four openings in all.
    for (int visit = 0; visit < (launch == 0 ? 2 : 0); ++visit) {
      SceneManager::LoadScene(kMainMenuScene);
      runtime.Frames(3);
    }
    runtime.Quit();
  }
  Listing listing = List();
  EXPECT_EQ(listing.status, 0) << listing.err;
  ASSERT_EQ(std::count(listing.out.begin(), listing.out.end(), '\n'), 1) << listing.out;
  EXPECT_EQ(listing.out.rfind("1234\t86400\t2026-01-02T00:00:00Z\tBusway\t", 0), 0u) << listing.out;
}

}  // namespace
}  // namespace busway
