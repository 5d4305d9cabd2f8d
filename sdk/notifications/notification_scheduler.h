#pragma once
// The local-notification scheduler. Requests wait in notifications.json in the
// data folder until they are cancelled or replaced (a request for an id that
// is pending replaces it); the file is rewritten crash-safely after every
// change, the same way as the preferences, so a crash leaves the old or the
// new list. A desktop has no notification shade: nothing is delivered, and
// `busway notifications` lists what is pending.
//
//   NotificationScheduler& scheduler = NotificationScheduler::DefaultInstance();
//   scheduler.set_folder(dataFolder);
//   if (std::string error = scheduler.Cancel(1234); !error.empty()) ...
//   if (std::string error = scheduler.Schedule(request); !error.empty()) ...
//
// Cancel and Schedule report a failure as text and change nothing then.
// Delays that are negative, not a number or longer than kMaxDelaySeconds are
// clamped into 0 .. kMaxDelaySeconds with a warning. Main thread; the lock
// only keeps a reader on another thread safe.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/notifications/notification_request.h"

namespace busway {

struct PendingNotification {
  NotificationRequest request;  // its delay as clamped
  double scheduledAtUtc = 0;    // seconds since 1970
  double dueUtc() const { return scheduledAtUtc + request.delaySeconds; }
  bool operator==(const PendingNotification&) const = default;
};

// What a notifications file holds, or why it cannot be used.
struct PendingFile {
  std::vector<PendingNotification> pending;
  std::string error;  // empty when the file was read (or is absent)
};

class NotificationScheduler {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr double kMaxDelaySeconds = 366.0 * 24 * 3600;
  static constexpr size_t kMaxPending = 64;
  static constexpr size_t kMaxTextLength = 1024;
  static constexpr size_t kMaxVibrationSteps = 32;
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // 9999-12-31T23:59:59Z: the last time a stored entry may carry.
  static constexpr double kLatestUtc = 253402300799.0;

  // The process's scheduler; StaticState resets it between tests.
  static NotificationScheduler& DefaultInstance();

  NotificationScheduler();
  virtual ~NotificationScheduler();
  NotificationScheduler(const NotificationScheduler&) = delete;
  NotificationScheduler& operator=(const NotificationScheduler&) = delete;

  // Reads what is pending in the folder's file. A file that cannot be used is
  // kept aside as notifications.json.corrupt-<time> (logged) and the list
  // starts empty. No folder: requests are kept in memory only.
  void set_folder(std::string folder);
  const std::string& folder() const { return folder_; }
  std::string filePath() const;
  // Seconds since 1970 in UTC; the system clock unless set.
  void set_clock(std::function<double()> utcNow);

  // Each returns an empty text when done, otherwise what went wrong.
  // Cancelling an id that is not pending is done at once.
  virtual std::string Cancel(int id);
  virtual std::string Schedule(const NotificationRequest& request);

  // In the order they were scheduled.
  std::vector<PendingNotification> Pending() const;
  // Forgets the folder, the clock and every request (the file stays).
  void Reset();

  // The delay the scheduler keeps for `seconds`.
  static double ClampDelay(double seconds);
  // Empty when the request can be scheduled; the reason otherwise.
  static std::string CheckRequest(const NotificationRequest& request);

  // Reads a notifications file without touching it.
  static PendingFile ReadFile(const std::string& path);
  // The file's text as ReadFile reads it.
  static PendingFile ParseFile(std::string_view text);
  static std::string Serialize(const std::vector<PendingNotification>& pending);

 private:
  std::string SaveLocked(const std::vector<PendingNotification>& pending) const;

  mutable std::mutex mutex_;
  std::string folder_;
  std::function<double()> clock_;
  std::vector<PendingNotification> pending_;
};

// One line of `busway notifications`: id, delay in seconds, due time in UTC,
// title and text, separated by tabs.
std::string FormatPendingLine(const PendingNotification& pending);
// 2026-01-02T00:00:00Z
std::string FormatUtc(double secondsSince1970);

}  // namespace busway
