// Commands that check the local notifications the game left pending.

#include <cmath>
#include <sstream>
#include <string>

#include "app/script/script_commands.h"
#include "game/menus/daily_notification.h"
#include "sdk/notifications/notification_scheduler.h"

namespace busway {
namespace {

// Stream formatting drops the trailing zeros that std::to_string would print, so 3600 reads "3600"
// and 0.5 reads "0.5". It keeps six significant digits, which matters for the message only, as the
// comparison uses the numbers.
std::string Seconds(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

std::string NeedId(const ScriptLine& l) {
  return ParseIntArg(l.args[0]) ? "" : "ID must be a whole number, not \"" + l.args[0] + "\"";
}

// Reports one complaint at a time, the ID first, so the seconds are looked at only once the ID is
// good.
std::string NeedIdAndSeconds(const ScriptLine& l) {
  if (std::string why = NeedId(l); !why.empty()) return why;
  return ParseSecondsArg(l.args[1]) ? "" : "SECONDS must be a number of seconds, not \"" + l.args[1] + "\"";
}

// The result points into the vector passed in, so the caller must keep that vector alive and
// unchanged while using it. Null means no entry has the id.
const PendingNotification* FindPending(const std::vector<PendingNotification>& pending, int id) {
  for (const PendingNotification& p : pending) {
    if (p.request.id == id) return &p;
  }
  return nullptr;
}

// Lists what is there instead of the missing notification: ids 3 and 7 give "only 3, 7 pending".
std::string Describe(const std::vector<PendingNotification>& pending) {
  if (pending.empty()) return "none pending";
  std::string ids;
  for (const PendingNotification& p : pending) ids += (ids.empty() ? "" : ", ") + std::to_string(p.request.id);
  return "only " + ids + " pending";
}

}  // namespace

void RegisterNotificationCommands() {
  ScriptCommands::Register(
      {"expect-notification", "expect-notification ID SECONDS", 2, 2, NeedIdAndSeconds,
       [](ScriptContext&, const ScriptLine& l) {
         const int id = *ParseIntArg(l.args[0]);
         const double seconds = *ParseSecondsArg(l.args[1]);
         // Kept in a named local because the pointer from FindPending refers into it and is still
         // read when the failure message is built.
         const auto pending = GameNotificationScheduler().Pending();
         std::string expected = "notification " + l.args[0] + " pending with a delay of " + Seconds(seconds) + " s";
         const PendingNotification* found = FindPending(pending, id);
         if (!found) return CommandOutcome::Fail(expected, Describe(pending));
         // Compared with a tolerance of a millisecond, since the delay is a floating-point number:
         // for 60 seconds, 60.0005 passes and 60.002 fails.
         if (std::fabs(found->request.delaySeconds - seconds) > 1e-3) {
           return CommandOutcome::Fail(expected, "a delay of " + Seconds(found->request.delaySeconds) + " s");
         }
         return CommandOutcome::Pass();
       }});
  ScriptCommands::Register({"expect-no-notification", "expect-no-notification ID", 1, 1, NeedId,
                            [](ScriptContext&, const ScriptLine& l) {
                              const int id = *ParseIntArg(l.args[0]);
                              const auto pending = GameNotificationScheduler().Pending();
                              const PendingNotification* found = FindPending(pending, id);
                              // Only the id counts here. A pending entry fails the line whatever
                              // its delay, and the delay is given just to help identify it.
                              if (!found) return CommandOutcome::Pass();
                              return CommandOutcome::Fail(
                                  "no notification " + l.args[0] + " pending",
                                  "one with a delay of " + Seconds(found->request.delaySeconds) + " s");
                            }});
}

}  // namespace busway
