#pragma once
// The texts a script's expect-log and expect-no-log lines look for, matched
// against every log line as it is written. The run's own memory log keeps only
// its last lines, while an expectation speaks of every line since the start:
// the watch keeps, per text, just the first line that held it.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace busway {

class LogWatch : public LogSink {
 public:
  explicit LogWatch(const std::vector<std::string>& texts);
  void Write(LogLevel level, std::string_view line) override;
  bool Watches(std::string_view text) const;
  // The first line so far that contained `text` (a watched text).
  std::optional<std::string> FirstLineWith(std::string_view text) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::optional<std::string>, std::less<>> seen_;
};

// Adds the watch as a log sink for its lifetime and gives it the lines
// already in `earlier` (those logged while the game booted).
class ScopedLogWatch {
 public:
  ScopedLogWatch(const std::vector<std::string>& texts, const MemorySink& earlier);
  ~ScopedLogWatch();
  ScopedLogWatch(const ScopedLogWatch&) = delete;
  ScopedLogWatch& operator=(const ScopedLogWatch&) = delete;
  LogWatch& watch() { return *watch_; }

 private:
  std::shared_ptr<LogWatch> watch_;
};

}  // namespace busway
