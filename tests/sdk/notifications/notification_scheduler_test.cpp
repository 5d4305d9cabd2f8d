/*
 * Runs NotificationScheduler against real files in a temporary folder: tests schedule, cancel and
 * read requests, and several open a second scheduler on the same folder to see what a restart
 * would find. Time comes from the fixture's `now`, moved by hand, so due times can be compared
 * exactly. Schedule and Cancel return their outcome as text, and the failure tests look for a
 * fragment of it. The last test formats a single entry directly and needs neither folder nor
 * scheduler.
 */
#include "sdk/notifications/notification_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

constexpr double kNow = 1767225600.0;  // 2026-01-01T00:00:00Z

// Sets only the fields these tests rely on; the rest keep the defaults of NotificationRequest, so
// a test spells out just what it is about.
NotificationRequest Reminder(int id, double delay, std::string text = "Come back") {
  NotificationRequest r;
  r.id = id;
  r.title = "Busway";
  r.text = std::move(text);
  r.delaySeconds = delay;
  return r;
}

class NotificationSchedulerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambda reads the member through `this`, so raising `now` in the middle of a test changes
    // the time the scheduler sees from then on.
    scheduler.set_clock([this] { return now; });
    scheduler.set_folder(dir.path());
  }
  std::vector<int> Ids(const std::vector<PendingNotification>& pending) const {
    std::vector<int> ids;
    for (auto& p : pending) ids.push_back(p.request.id);
    return ids;
  }
  // Counts the files that were set aside, known by ".corrupt-" anywhere in the name. Each
  // comparison adds 0 or 1.
  size_t Asides() const {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
      n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return n;
  }
  TempDir dir;
  double now = kNow;
  // Declared last and so destroyed first, while the folder and the `now` its clock refers to still
  // exist.
  NotificationScheduler scheduler;
};

TEST_F(NotificationSchedulerTest, PendingRequestsSurviveARestartWithEverySetting) {
  NotificationRequest full = Reminder(1234, 86400);
  full.ticker = "Come back";
  full.vibrate = true;
  full.vibrationPatternMs = {500, 500, 500};
  full.lights = true;
  full.lightOnMs = 1000;
  full.lightOffMs = 1000;
  full.lightColor = {1, 0, 0, 1};
  full.smallIcon = NotificationRequest::kStarIcon;
  full.smallIconColor = {0, 0.5f, 0, 1};
  full.largeIcon = "app_icon";
  full.timing = NotificationTiming::Inexact;
  full.importance = NotificationImportance::Max;
  full.data = "notification created at 1/1/2026 12:00:00 AM";
  ASSERT_EQ(scheduler.Schedule(full), "");
  // A minute apart, so the two entries must keep separate scheduling times: the second falls due
  // at kNow + 60 + 10800, not kNow + 10800.
  now += 60;
  ASSERT_EQ(scheduler.Schedule(Reminder(2, 10800)), "");

  // No clock is set on this one, so the times checked below, all based on kNow, come from the
  // file.
  NotificationScheduler restarted;
  restarted.set_folder(dir.path());
  auto pending = restarted.Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].request, full);
  EXPECT_EQ(pending[0].scheduledAtUtc, kNow);
  EXPECT_EQ(pending[1].dueUtc(), kNow + 60 + 10800);
  EXPECT_EQ(restarted.Pending(), scheduler.Pending());
}

TEST_F(NotificationSchedulerTest, ASecondRequestForAnIdReplacesTheFirstAndCancelRemovesOnlyItsId) {
  ASSERT_EQ(scheduler.Schedule(Reminder(1234, 100, "old")), "");
  ASSERT_EQ(scheduler.Schedule(Reminder(2, 100)), "");
  // With the hour in between, the replacement must count its delay from its own scheduling: due at
  // kNow + 3700, where the old request was due at kNow + 100.
  now += 3600;
  ASSERT_EQ(scheduler.Schedule(Reminder(1234, 100, "new")), "");
  auto pending = scheduler.Pending();
  // The replacement goes to the back instead of taking the old entry's place: 1234, 2 becomes 2,
  // 1234.
  ASSERT_EQ(Ids(pending), (std::vector<int>{2, 1234}));
  EXPECT_EQ(pending[1].request.text, "new");
  EXPECT_EQ(pending[1].dueUtc(), kNow + 3600 + 100);

  EXPECT_EQ(scheduler.Cancel(2), "");
  EXPECT_EQ(scheduler.Cancel(99), "") << "nothing pending under the id is no failure";
  EXPECT_EQ(Ids(scheduler.Pending()), std::vector<int>{1234});
  // Reading the folder again shows that the replacement and the removal reached the file, not just
  // the list in memory.
  NotificationScheduler restarted;
  restarted.set_folder(dir.path());
  EXPECT_EQ(Ids(restarted.Pending()), std::vector<int>{1234});
}

TEST_F(NotificationSchedulerTest, DelaysAreClampedIntoASaneRange) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kMax = NotificationScheduler::kMaxDelaySeconds;
  // `kept` is the delay that ends up in the list, `warned` whether the call adds one log line.
  // Both ends of the range, 0 and kMax, pass silently; NaN counts as 0, and 2147483647 hours,
  // about 7.7e12 seconds, comes down to kMax.
  struct Case {
    double asked, kept;
    bool warned;
  } cases[] = {
      {0, 0, false},           {86400, 86400, false}, {0.5, 0.5, false}, {kMax, kMax, false},
      {-1, 0, true},           {-kInf, 0, true},      {kNan, 0, true},   {kInf, kMax, true},
      {kMax + 1, kMax, true},  {2147483647.0 * 3600, kMax, true},
  };
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The log grows from case to case, so the count is taken before the call and only the
    // difference is judged.
    size_t warnings = LogCount("out of range");
    ASSERT_EQ(scheduler.Schedule(Reminder(id, c.asked)), "");
    // Each case has an id of its own, so nothing is replaced and the newest entry is the last one.
    EXPECT_EQ(scheduler.Pending().back().request.delaySeconds, c.kept);
    EXPECT_EQ(LogCount("out of range"), warnings + (c.warned ? 1 : 0));
    ++id;
  }
  NotificationScheduler restarted;
  restarted.set_folder(dir.path());
  // A negative delay in the file makes the whole list unusable (see the test of unusable files),
  // so all ten kept delays must be ones the reader accepts.
  EXPECT_EQ(restarted.Pending().size(), std::size(cases)) << "every clamped delay reads back";
}

TEST_F(NotificationSchedulerTest, RequestsThatCannotBeShownAreRefusedAndChangeNothing) {
  ASSERT_EQ(scheduler.Schedule(Reminder(7, 60)), "");
  // Starts from a valid request under id 8 and applies one change, so each case has a single
  // ground for refusal.
  auto with = [](auto change) {
    NotificationRequest r = Reminder(8, 60);
    change(r);
    return r;
  };
  // The long texts go one past the limit, 1025 characters against the 1024 allowed.
  struct Case {
    const char* what;
    NotificationRequest request;
    const char* error;
  } cases[] = {
      {"no title or text", with([](auto& r) { r.title.clear(), r.text.clear(); }), "nothing to show"},
      {"long text", with([](auto& r) { r.text.assign(NotificationScheduler::kMaxTextLength + 1, 'x'); }),
       "longer than the 1024 allowed"},
      {"long data", with([](auto& r) { r.data.assign(NotificationScheduler::kMaxTextLength + 1, 'x'); }),
       "longer than the 1024 allowed"},
      {"long vibration", with([](auto& r) { r.vibrationPatternMs.assign(33, 100); }), "vibration pattern of 33"},
      {"negative vibration", with([](auto& r) { r.vibrationPatternMs = {500, -1}; }), "vibration step is negative"},
      {"negative light", with([](auto& r) { r.lightOffMs = -1; }), "light time is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looks for the particular reason, so a refusal on some other ground fails the case too.
    EXPECT_NE(scheduler.Schedule(c.request).find(c.error), std::string::npos);
  }
  NotificationRequest titleOnly = with([](auto& r) { r.text.clear(); });
  EXPECT_EQ(scheduler.Schedule(titleOnly), "") << "a title alone is something to show";
  // Takes away the title-only request accepted just above, leaving the reminder from the start of
  // the test.
  ASSERT_EQ(scheduler.Cancel(8), "");
  EXPECT_EQ(Ids(scheduler.Pending()), std::vector<int>{7});
}

TEST_F(NotificationSchedulerTest, ThePendingListIsBounded) {
  // Ids 0 to 63 fill the list; 0 is an id like the others. The request under 1000 would be the
  // 65th entry.
  for (int id = 0; id < static_cast<int>(NotificationScheduler::kMaxPending); ++id) {
    ASSERT_EQ(scheduler.Schedule(Reminder(id, 60)), "");
  }
  EXPECT_NE(scheduler.Schedule(Reminder(1000, 60)).find("64 notifications are pending"), std::string::npos);
  EXPECT_EQ(scheduler.Schedule(Reminder(5, 90)), "") << "replacing a pending id adds none";
  EXPECT_EQ(scheduler.Pending().size(), NotificationScheduler::kMaxPending);
}

TEST_F(NotificationSchedulerTest, AFailedSaveIsReportedAndLeavesTheListAsItWas) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  // Moves the scheduler to the small disk before anything is scheduled, so the first request is
  // saved there while there is still room.
  scheduler.set_folder(disk.path());
  ASSERT_EQ(scheduler.Schedule(Reminder(1234, 60)), "");
  disk.Fill();
  std::string error = scheduler.Schedule(Reminder(2, 60));
  // The error names the temporary file: a save writes there first, which is why running out of
  // space leaves notifications.json whole.
  EXPECT_NE(error.find("cannot save notifications to " + disk.File("notifications.json.tmp")), std::string::npos)
      << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  // Cancelling has to save the shorter list, so it fails on the full disk as well, and the entry
  // must then stay pending.
  EXPECT_NE(scheduler.Cancel(1234), "");
  EXPECT_EQ(Ids(scheduler.Pending()), std::vector<int>{1234});

  disk.Free();
  NotificationScheduler restarted;
  restarted.set_folder(disk.path());
  EXPECT_EQ(restarted.Pending(), scheduler.Pending()) << "the file still holds the last list that was saved";
}

TEST_F(NotificationSchedulerTest, AnUnusableFileIsKeptAsideAndTheListStartsEmpty) {
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"not JSON", "{\"pending\": ["},
      {"no list", "{\"pending\": 3}"},
      {"entry without id", "{\"pending\": [{\"delaySeconds\": 1, \"scheduledAtUtc\": 0}]}"},
      {"negative delay", "{\"pending\": [{\"id\": 1, \"delaySeconds\": -5, \"scheduledAtUtc\": 0}]}"},
      {"wrong type", "{\"pending\": [{\"id\": 1, \"delaySeconds\": 1, \"scheduledAtUtc\": 0, \"title\": 4}]}"},
      // Numbers past what the fields hold: the conversions alone were undefined.
      {"vibration step past 32 bits",
       "{\"pending\": [{\"id\": 1, \"delaySeconds\": 1, \"scheduledAtUtc\": 0, \"vibrationPatternMs\": [2e50]}]}"},
      {"light time past 32 bits",
       "{\"pending\": [{\"id\": 1, \"delaySeconds\": 1, \"scheduledAtUtc\": 0, \"lightOnMs\": 1e10}]}"},
      {"colour past a float",
       "{\"pending\": [{\"id\": 1, \"delaySeconds\": 1, \"scheduledAtUtc\": 0, \"lightColor\": [1e300, 0, 0, 1]}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before set aside; otherwise the count of exactly one below would grow
    // with each case.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before ReadFile opens it.
    std::ofstream(dir.File("notifications.json")) << c.text;
    EXPECT_NE(NotificationScheduler::ReadFile(dir.File("notifications.json")).error, "");
    EXPECT_TRUE(fs::exists(dir.File("notifications.json"))) << "reading alone touches nothing";

    NotificationScheduler restarted;
    restarted.set_folder(dir.path());
    EXPECT_TRUE(restarted.Pending().empty());
    EXPECT_FALSE(fs::exists(dir.File("notifications.json")));
    EXPECT_EQ(Asides(), 1u);
  }
  EXPECT_TRUE(Logged("is unusable"));
}

TEST(PendingLine, GivesIdDelayDueTimeTitleAndTextOnOneLine) {
  // The fraction is dropped after adding: 0.75 + 86400 prints as second 00, and 0.75 + 0.5 = 1.25
  // as second 01, where dropping the fractions first would give 00. Tabs separate the fields, so a
  // tab or line break inside the text has to become a space.
  PendingNotification p{Reminder(1234, 86400, "Your bus\tis\nwaiting"), kNow + 0.75};
  EXPECT_EQ(FormatPendingLine(p), "1234\t86400\t2026-01-02T00:00:00Z\tBusway\tYour bus is waiting");
  p.request.delaySeconds = 0.5;
  EXPECT_EQ(FormatPendingLine(p), "1234\t0.5\t2026-01-01T00:00:01Z\tBusway\tYour bus is waiting");
}

}  // namespace
}  // namespace busway
