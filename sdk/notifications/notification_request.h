#pragma once
// What a local notification asks of the scheduler. Fields left alone keep the
// scheduler's defaults: fire once, the default sound, no vibration, no light,
// the default icons, exact timing, default importance, no channel or group.

#include <string>
#include <vector>

namespace busway {

struct NotificationColor {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const NotificationColor&) const = default;
};

enum class NotificationTiming { Exact, Inexact };
enum class NotificationImportance { Low, Default, High, Max };

struct NotificationRequest {
  // The scheduler's own small icon, a star.
  static constexpr const char* kStarIcon = "star";

  int id = 0;
  std::string title;
  std::string text;
  std::string ticker;
  // From the moment it is scheduled. Out-of-range values are clamped by the scheduler.
  double delaySeconds = 0;
  bool repeats = false;

  bool sound = true;
  std::string customSound;  // empty: the default sound
  bool vibrate = false;
  std::vector<int> vibrationPatternMs;
  bool lights = false;
  int lightOnMs = 0;
  int lightOffMs = 0;
  NotificationColor lightColor;
  std::string smallIcon;  // empty: the app's default
  NotificationColor smallIconColor;
  std::string largeIcon;  // a resource name; empty: none
  NotificationTiming timing = NotificationTiming::Exact;
  NotificationImportance importance = NotificationImportance::Default;
  std::string channel;
  std::string group;
  // Handed back to the app when the player opens the notification.
  std::string data;

  bool operator==(const NotificationRequest&) const = default;
};

}  // namespace busway
