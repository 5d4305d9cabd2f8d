/*
 * Remembers, for a fixed set of texts, the first line seen to contain each one. The keys are set
 * at construction and only their values change as lines arrive through Write, with a mutex
 * guarding writers and readers. The scoped wrapper adds the watch to the log, replays the earlier
 * lines into it and removes it on destruction.
 */
#include "app/script/log_watch.h"

namespace busway {

LogWatch::LogWatch(const std::vector<std::string>& texts) {
  // A text that occurs on several script lines gets one entry, since emplace leaves an existing
  // key alone.
  for (const std::string& t : texts) seen_.emplace(t, std::nullopt);
}

void LogWatch::Write(LogLevel, std::string_view line) {
  std::lock_guard lock(mutex_);
  for (auto& [text, first] : seen_) {
    if (!first && line.find(text) != std::string_view::npos) first = std::string(line);
  }
}

bool LogWatch::Watches(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return seen_.find(text) != seen_.end();
}

std::optional<std::string> LogWatch::FirstLineWith(std::string_view text) const {
  std::lock_guard lock(mutex_);
  auto it = seen_.find(text);
  // An unwatched text and a watched one not yet seen both give nullopt; Watches tells them apart.
  return it == seen_.end() ? std::nullopt : it->second;
}

ScopedLogWatch::ScopedLogWatch(const std::vector<std::string>& texts, const MemorySink& earlier)
    : watch_(std::make_shared<LogWatch>(texts)) {
  // Added first, so no line falls between the two; a line seen twice is harmless.
  Log::AddSink(watch_);
  for (const std::string& line : earlier.Lines()) watch_->Write(LogLevel::Info, line);
}

ScopedLogWatch::~ScopedLogWatch() { Log::RemoveSink(watch_); }

}  // namespace busway
