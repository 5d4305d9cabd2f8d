/*
 * Checks the daily reminder by starting the menu component in an empty scene and reading back what
 * the notification scheduler holds. A start cancels the daily and the energy reminder and then
 * schedules the daily one anew, so repeated starts must not pile up. The tests follow that path
 * through normal starts, extreme delays, a cancel that throws and a disk with no room. The fixture
 * gives notifications a temporary folder, and that saved state is also read by a second scheduler.
 */
#include "game/menus/daily_notification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/core.h"
#include "sdk/notifications/notification_scheduler.h"
#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
namespace fs = std::filesystem;

constexpr double kOrigin = 1767225600.0;  // the manual clock's UTC origin

// Fails the cancel of one id, as a scheduler that throws on it would.
class FailingCancel : public NotificationScheduler {
 public:
  int failId = DailyNotification::kDailyId;
  // Throws for the chosen id before the real cancel runs, so that reminder stays pending. Other
  // ids take the normal path.
  std::string Cancel(int id) override {
    if (id == failId) throw std::runtime_error("scheduler busy");
    return NotificationScheduler::Cancel(id);
  }
};

class DailyNotificationTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The data path is set before a component starts, so that what the scheduler saves lands in
    // the temporary folder.
    Application::set_persistentDataPath(folder.path());
    EmptyScene();
  }
  // A scene start: the component's Start runs on the next frame.
  DailyNotification* StartScene(NotificationScheduler* scheduler = nullptr, int hours = 24) {
    GameObject* holder = GameObject::Create("Menu");
    DailyNotification* daily = AddDailyNotification(holder);
    daily->Hours = hours;
    daily->UseScheduler(scheduler);
    // The hours and the scheduler are set before this frame because Start reads them when it runs.
    // A null scheduler leaves the component on the game's own one, which Pending reads.
    Frames(1);
    return daily;
  }
  static std::vector<PendingNotification> Pending() { return GameNotificationScheduler().Pending(); }
  testing::TempDir folder;
};

TEST_F(DailyNotificationTest, EveryStartLeavesExactlyOneReminderDueHoursAfterTheLastStart) {
  StartScene();
  // Ten minutes between the starts make the two due times differ, so the checks can tell that the
  // surviving reminder belongs to the second start.
  RunFor(600);
  DailyNotification* second = StartScene();
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  const NotificationRequest& r = pending[0].request;
  EXPECT_EQ(r.id, 1234);
  EXPECT_EQ(r.delaySeconds, 24 * 3600);
  EXPECT_NEAR(pending[0].dueUtc(), Time::UtcNow() + 24 * 3600, 1.0);
  EXPECT_GT(pending[0].scheduledAtUtc, kOrigin + 600);
  EXPECT_EQ(r.title, Application::productName());
  EXPECT_EQ(r.text, second->MessageText);
  EXPECT_EQ(r.ticker, second->MessageText);
  EXPECT_TRUE(r.sound);
  EXPECT_EQ(r.vibrationPatternMs, (std::vector<int>{500, 500, 500, 500, 500, 500}));
  EXPECT_TRUE(r.lights);
  EXPECT_EQ(r.lightColor, (NotificationColor{1, 0, 0, 1}));
  EXPECT_EQ(r.smallIconColor, (NotificationColor{0, 0.5f, 0, 1}));
  EXPECT_EQ(r.largeIcon, "app_icon");
  EXPECT_EQ(r.timing, NotificationTiming::Inexact);
  EXPECT_EQ(r.importance, NotificationImportance::Max);
  EXPECT_FALSE(r.repeats);
  // Finding the text at position 0 makes this a prefix check; whatever follows the prefix is left
  // open.
  EXPECT_EQ(r.data.rfind("notification created at ", 0), 0u);
  EXPECT_EQ(second->energyRefillTime, 180.0f);
  EXPECT_EQ(LogCount("Notification: Daily Notification Canceled."), 2u);
  EXPECT_EQ(LogCount("Notification: Scheduled Success."), 2u);

  // A separate scheduler pointed at the same folder has nothing in memory, so equal lists prove
  // that the reminder was saved in full.
  NotificationScheduler fromDisk;  // what `busway notifications` reads
  fromDisk.set_folder(folder.path());
  EXPECT_EQ(fromDisk.Pending(), pending);
}

TEST_F(DailyNotificationTest, AStartCancelsAnEnergyReminderThatNothingSchedulesAgain) {
  DailyNotification* daily = StartScene();
  daily->energyRefillTime = 30;
  daily->factor = 2;
  daily->NotificationOnEngergyRefill();
  auto pending = Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[1].request.id, 2);
  EXPECT_EQ(pending[1].request.delaySeconds, 3600) << "30 minutes x 2 x 60";
  EXPECT_EQ(pending[1].request.text, daily->EnergyRefillMessageText);

  StartScene();
  pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].request.id, 1234);
}

TEST_F(DailyNotificationTest, DelaysFromTheConfigurationStayInRange) {
  // Hours are turned into seconds by multiplying by 3600. The largest 32-bit value gives about 7.7
  // trillion, far beyond 32 bits, and is held at the maximum delay, while negative hours become 0.
  struct Case {
    int hours;
    double kept;
  } cases[] = {
      {0, 0},
      {-5, 0},
      {std::numeric_limits<int32_t>::max(), NotificationScheduler::kMaxDelaySeconds},  // would wrap in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    StartScene(nullptr, c.hours);
    auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].request.delaySeconds, c.kept);
  }
  DailyNotification* daily = StartScene();
  daily->energyRefillTime = std::numeric_limits<float>::infinity();
  daily->factor = 0;  // inf x 0: not a number
  daily->NotificationOnEngergyRefill();
  ASSERT_EQ(Pending().size(), 2u);
  EXPECT_EQ(Pending()[1].request.delaySeconds, 0);
}

TEST_F(DailyNotificationTest, AFailedCancelOfOneIdStillCancelsTheOtherAndSchedulesAnew) {
  FailingCancel scheduler;
  scheduler.set_clock(&Time::UtcNow);
  NotificationRequest energy;
  energy.id = 2;
  energy.title = "Busway";
  // An empty string means success; a failure comes back as its message.
  ASSERT_EQ(scheduler.Schedule(energy), "");
  StartScene(&scheduler);
  EXPECT_TRUE(Logged("Notification: Exception in Scheduling...scheduler busy"));
  EXPECT_FALSE(Logged("Notification: Daily Notification Canceled."));
  auto pending = scheduler.Pending();
  ASSERT_EQ(pending.size(), 1u) << "2 is cancelled even though 1234 failed";
  EXPECT_EQ(pending[0].request.id, 1234);
  EXPECT_TRUE(Logged("Notification: Scheduled Success."));
}

TEST_F(DailyNotificationTest, AFailedScheduleIsLoggedAndLeavesNoReminder) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  Application::set_persistentDataPath(disk.path());
  // The disk is filled before the start, so the cancel has nothing to remove and still reports
  // success, while saving the new reminder fails.
  disk.Fill();
  StartScene();
  EXPECT_TRUE(Logged("Notification: Daily Notification Canceled."));
  EXPECT_TRUE(Logged("Notification: Exception in Creating...cannot save notifications to"));
  EXPECT_FALSE(Logged("Notification: Scheduled Success."));
  EXPECT_TRUE(Pending().empty());
}

}  // namespace
}  // namespace busway
