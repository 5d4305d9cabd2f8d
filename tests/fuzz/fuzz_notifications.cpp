// The pending-notifications store, as a damaged disk or a hostile hand could
// leave it, and its listing in a terminal.

#include <cstdint>
#include <string>

#include "sdk/notifications/notification_scheduler.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  busway::PendingFile file =
      busway::NotificationScheduler::ParseFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!file.error.empty()) {
    FUZZ_CHECK(file.pending.empty());
    return 0;
  }
  for (const busway::PendingNotification& p : file.pending) {
    FUZZ_CHECK(p.dueUtc() <= busway::NotificationScheduler::kLatestUtc);
    std::string line = busway::FormatPendingLine(p);
    // Tabs between the columns, and nothing else a terminal would act on.
    for (unsigned char c : line) FUZZ_CHECK(c == '\t' || (c >= 0x20 && c != 0x7f));
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      FUZZ_CHECK(!(static_cast<unsigned char>(line[i]) == 0xC2 && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(line[i + 1]) < 0xA0));
    }
  }
  return 0;
}
