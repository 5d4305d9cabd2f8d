#pragma once
// busway notifications: what the game left pending in the notification
// scheduler of a data folder, one line each: id, delay in seconds, due time
// in UTC, title and text, separated by tabs.

#include <iosfwd>
#include <string>

namespace busway {

struct NotificationsOptions {
  std::string dataDir;  // --data-dir; empty: the game's usual data folder
};

// Exit status: 0 when the list could be read (even when it is empty), 1 when
// the file is unusable. Reads only: the file is left as it is.
int RunNotifications(const NotificationsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace busway
