#include "app/tools/notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  EXPECT_NE(bad.err.find("notifications.json is unusable (not JSON)"), std::string::npos) << bad.err;
  EXPECT_TRUE(fs::exists(dir.File("notifications.json"))) << "listing never sets the player's file aside";
}

}  // namespace
}  // namespace busway
