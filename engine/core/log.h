#pragma once
// The engine log: plain lines fanned out to sinks. Safe to call from any thread.

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/append_file.h"

namespace busway {

enum class LogLevel { Info, Warning, Error };

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Called under the log's lock, one whole line at a time.
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();

  // The text a line gets: warnings and errors carry a prefix, info lines are as given.
  static std::string Format(LogLevel level, std::string_view message);
};

class StdoutSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override;
};

// Standard error, from a level up: a window's console shows only what went wrong.
class StderrSink : public LogSink {
 public:
  explicit StderrSink(LogLevel least = LogLevel::Info) : least_(least) {}
  void Write(LogLevel level, std::string_view line) override;

 private:
  LogLevel least_;
};

// Appends to a file; the file is opened once and flushed after every line so a
// crash loses nothing that was logged. Past maxBytes the file becomes
// FILE.1 (replacing the one before) and a new FILE is started, so a long run
// never fills the disk.
class FileSink : public LogSink {
 public:
  static constexpr size_t kDefaultMaxBytes = 16u << 20;
  explicit FileSink(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
  bool ok() const { return file_.isOpen(); }
  // Why the file could not be opened (a link, a fifo, ...).
  const std::string& error() const { return error_; }
  void Write(LogLevel level, std::string_view line) override;

 private:
  void Rotate();
  std::string path_;
  size_t maxBytes_;
  AppendFile file_;
  std::string error_;
};

// Keeps the last `capacity` lines; tests read them back. Older lines are
// dropped, so a long run's memory stays flat.
class MemorySink : public LogSink {
 public:
  static constexpr size_t kDefaultCapacity = 100000;
  explicit MemorySink(size_t capacity = kDefaultCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}
  void Write(LogLevel level, std::string_view line) override;
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  // Lines that no longer fit and were dropped, oldest first.
  size_t dropped() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  size_t capacity_;
  std::deque<std::string> lines_;
  size_t dropped_ = 0;
};

}  // namespace busway
