/*
 * Replaces pending reminders through a NotificationScheduler and logs how each step went. Start
 * cancels both ids and then submits the daily reminder; the refill reminder goes out when
 * NotificationOnEngergyRefill is called. Both meet in Submit, which builds the request, hands it
 * over and turns an error text or an exception into one log line.
 */
#include "game/menus/daily_notification.h"

#include <ctime>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/notifications/notification_scheduler.h"

namespace busway {

namespace {

constexpr const char* kCanceled = "Notification: Daily Notification Canceled.";
constexpr const char* kCancelFailed = "Notification: Exception in Scheduling...";
constexpr const char* kScheduled = "Notification: Scheduled Success.";
constexpr const char* kScheduleFailed = "Notification: Exception in Creating...";

// The device's general date-time format: 1/2/2026 3:04:05 PM.
std::string GeneralLocalDateTime(double utcSeconds) {
  std::time_t whole = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  localtime_r(&whole, &local);
  // Hours 0 and 12 both leave remainder 0 and must print as 12: hour 0 gives 12 AM, hour 15 gives
  // 3 PM.
  int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

}  // namespace

NotificationScheduler& GameNotificationScheduler() {
  NotificationScheduler& scheduler = NotificationScheduler::DefaultInstance();
  if (scheduler.folder() != Application::persistentDataPath()) scheduler.set_folder(Application::persistentDataPath());
  scheduler.set_clock(&Time::UtcNow);
  return scheduler;
}

DailyNotification* AddDailyNotification(GameObject* holder) {
  return holder ? holder->AddComponent<DailyNotification>() : nullptr;
}

NotificationScheduler& DailyNotification::scheduler() const {
  // Looked up at each use, so a scheduler set through UseScheduler counts from the next call on.
  // The pointer is not owned; its giver must keep it alive while this component may use it.
  return scheduler_ ? *scheduler_ : GameNotificationScheduler();
}

void DailyNotification::Start() {
  // Each id on its own: a failure to cancel one must not leave the other pending.
  bool canceled = true;
  for (int id : {kDailyId, kEnergyRefillId}) {
    std::string error;
    try {
      // Failure can come back as text or as an exception; both end up in error, and empty means
      // success.
      error = scheduler().Cancel(id);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty()) {
      canceled = false;
      Log::Error(kCancelFailed + error);
    }
  }
  if (canceled) Log::Info(kCanceled);
  // Must follow the cancels: it reuses kDailyId, so a later cancel would remove the reminder just
  // made.
  ScheduleCustom();
  energyRefillTime = 180.0f;
}

// Hours of 24 gives 86400 seconds; in 32 bits the product would overflow above 596523 hours.
void DailyNotification::ScheduleCustom() {
  // In 64 bits: a large Hours must not wrap round into a delay in the past.
  Submit(kDailyId, static_cast<double>(static_cast<int64_t>(Hours) * 3600), MessageText);
}

void DailyNotification::NotificationOnEngergyRefill() {
  // Minutes become seconds: 180 * 1 * 60 is 10800, three hours.
  Submit(kEnergyRefillId, static_cast<double>(energyRefillTime * factor * 60.0f), EnergyRefillMessageText);
}

NotificationRequest DailyNotification::BuildRequest(int id, double delaySeconds, const std::string& text) const {
  NotificationRequest request;
  request.id = id;
  request.delaySeconds = delaySeconds;
  request.title = Application::productName();
  request.text = text;
  request.ticker = text;
  request.sound = true;
  request.vibrate = true;
  request.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
  request.lights = true;
  request.lightOnMs = 1000;
  request.lightOffMs = 1000;
  request.lightColor = {1, 0, 0, 1};
  request.smallIcon = NotificationRequest::kStarIcon;
  request.smallIconColor = {0, 0.5f, 0, 1};
  request.largeIcon = "app_icon";
  request.timing = NotificationTiming::Inexact;
  request.importance = NotificationImportance::Max;
  request.data = "notification created at " + GeneralLocalDateTime(Time::UtcNow());
  return request;
}

void DailyNotification::Submit(int id, double delaySeconds, const std::string& text) {
  std::string error;
  try {
    // BuildRequest runs inside the try as well, so an exception while filling the request is
    // logged too.
    error = scheduler().Schedule(BuildRequest(id, delaySeconds, text));
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (error.empty()) {
    Log::Info(kScheduled);
  } else {
    Log::Error(kScheduleFailed + error);
  }
}

}  // namespace busway
