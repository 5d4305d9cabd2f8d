/*
 * Each message is formatted once, and the same line goes to the registered sinks in the order they
 * were added, under one process-wide lock. The stream and file sinks rely on that lock alone,
 * while the memory sink has its own because its lines are read back outside it. The lock is not
 * recursive, so a sink must not log or change the sink list from its Write.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace busway {
namespace {
// Built on first use, so static initialisers elsewhere can already log.
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}
}  // namespace

std::string Log::Format(LogLevel level, std::string_view message) {
  switch (level) {
    case LogLevel::Warning: return "warning: " + std::string(message);
    case LogLevel::Error: return "error: " + std::string(message);
    default: return std::string(message);
  }
}

void Log::Write(LogLevel level, std::string_view message) {
  // Formatted before locking, to keep the string building out of the lock.
  std::string line = Format(level, message);
  std::lock_guard lock(LogMutex());
  for (auto& sink : Sinks()) sink->Write(level, line);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(LogMutex());
  Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(LogMutex());
  auto& s = Sinks();
  // Removes every entry for this sink, so one added twice goes entirely; an unknown one changes
  // nothing.
  s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::ClearSinks() {
  std::lock_guard lock(LogMutex());
  Sinks().clear();
}

void StdoutSink::Write(LogLevel, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void StderrSink::Write(LogLevel level, std::string_view line) {
  // Relies on LogLevel being declared from mildest to gravest.
  if (level < least_) return;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

FileSink::FileSink(const std::string& path, size_t maxBytes) : path_(path), maxBytes_(maxBytes) {
  file_.Open(path, &error_);
}
void FileSink::Write(LogLevel, std::string_view line) {
  if (!file_.isOpen()) return;
  // The 1 is the newline: with maxBytes 100 and 95 bytes written, a 4-character line fits and a
  // 5-character one rotates. An empty file takes even an oversized line, as rotating would gain no
  // room.
  if (file_.size() > 0 && file_.size() + line.size() + 1 > maxBytes_) Rotate();
  // Rotate may have failed to reopen the file.
  if (!file_.isOpen()) return;
  // A line that does not fit on the disk is left out whole; the log has no
  // one to tell but itself.
  std::string record(line);
  record += '\n';
  file_.Append(record);
}
void FileSink::Rotate() {
  // Closed before the rename, since Windows can refuse to rename an open file.
  file_.Close();
  std::rename(path_.c_str(), (path_ + ".1").c_str());
  file_.OpenEmpty(path_, &error_);
}

void MemorySink::Write(LogLevel, std::string_view line) {
  std::lock_guard lock(mutex_);
  // Capacity is at least 1, so there is a line to pop here.
  if (lines_.size() == capacity_) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.emplace_back(line);
}
size_t MemorySink::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}
std::vector<std::string> MemorySink::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}
bool MemorySink::Contains(std::string_view text) const { return Count(text) > 0; }
size_t MemorySink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // Counts matching lines, not occurrences within them.
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
void MemorySink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  dropped_ = 0;
}

}  // namespace busway
