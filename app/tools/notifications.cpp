/*
 * Finds the scheduler's file in the chosen data folder, reads it and prints its entries in the
 * order they were read.
 */
#include "app/tools/notifications.h"

#include <filesystem>
#include <ostream>

#include "app/runtime/data_folders.h"
#include "sdk/notifications/notification_scheduler.h"

namespace busway {

int RunNotifications(const NotificationsOptions& options, std::ostream& out, std::ostream& err) {
  DataFolders folders = ResolveDataFolders(options.dataDir);
  std::string path = (std::filesystem::path(folders.data) / NotificationScheduler::kFileName).string();
  // Read, never loaded into a scheduler: that would set an unusable file aside.
  PendingFile file = NotificationScheduler::ReadFile(path);
  // The error is tested before the list, so an unusable file is never reported as having no
  // pending notifications.
  if (!file.error.empty()) {
    err << "busway notifications: " << path << " is unusable (" << file.error << ")\n";
    return 1;
  }
  if (file.pending.empty()) out << "no pending notifications\n";
  for (const PendingNotification& p : file.pending) out << FormatPendingLine(p) << "\n";
  return 0;
}

}  // namespace busway
