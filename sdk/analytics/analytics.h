#pragma once
// The analytics client. Events and user properties are appended as JSON lines
// to analytics.jsonl in the configured folder, one line each, stamped with the
// engine's UTC time:
//   {"time":1767225600.5,"event":"SDK_3_InterFailtoLoad"}
//   {"time":...,"event":"level_end","params":{"level":3,"mode":"Pro"}}
//   {"time":...,"userProperty":"vehicle","value":"Bus"}
// The events sent this run are also kept in memory, so scripts and tests can
// ask whether one was sent. A line the file cannot take (a full disk) is never
// left in it by half: it waits in memory, ahead of the next line, and the
// event reports that it was not written. A link (or fifo, or device) at the
// file's name is never written through: it is moved aside and a file started.
//
// Names follow the usual analytics rules: a letter first, then letters, digits
// and underscores, at most 40 characters (24 for user properties). A bad event
// name is refused with an error line; a bad parameter is dropped with a warning
// and the event still goes out; texts past 100 characters are cut.
// Called from the main thread; safe from others.

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/append_file.h"
#include "sdk/analytics/event_parameter.h"

namespace busway {

struct SentEvent {
  std::string name;
  std::vector<EventParameter> parameters;
  double timeUtc = 0.0;
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxUserPropertyNameLength = 24;
  static constexpr size_t kMaxUserPropertyValueLength = 36;
  static constexpr size_t kMaxTextLength = 100;
  static constexpr size_t kMaxParameters = 25;

  // The process's client; StaticState resets it between tests.
  static Analytics& DefaultInstance();

  Analytics() = default;
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // No folder: events are kept in memory only.
  void set_folder(std::string folder);
  std::string filePath() const;

  // While collection is off, events and properties are dropped (not recorded either).
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const;

  // False when nothing was sent, or the line could not be written to the file yet.
  bool LogEvent(std::string_view name);
  bool LogEvent(std::string_view name, const std::vector<EventParameter>& parameters);
  // An empty value clears the property.
  bool SetUserProperty(std::string_view name, std::string_view value);

  bool WasSent(std::string_view name) const;
  std::vector<SentEvent> sentEvents() const;

  // Closes the file, forgets the folder and the events, turns collection back on.
  void Reset();

  // Empty when `name` is a valid name of at most `maxLength` characters; the reason otherwise.
  static std::string CheckName(std::string_view name, size_t maxLength);
  // A refused name as a log line may show it: in double quotes, control and
  // non-ASCII bytes as \xNN, cut after 64 characters. Names come from remote
  // data, and a raw one could forge log lines.
  static std::string Quoted(std::string_view name);

 private:
  std::vector<EventParameter> ValidParameters(std::string_view event,
                                              const std::vector<EventParameter>& parameters) const;
  // False when the line did not reach the file (it waits for the next chance).
  bool AppendLine(const std::string& line);
  bool WritePending();
  // True when PATH was a link, fifo or device and has been moved aside.
  static bool SetAsideIfNotAFile(const std::string& path, const std::string& why);
  void CloseFile();

  static constexpr size_t kMaxPendingLines = 1000;
  mutable std::mutex mutex_;
  std::string folder_;
  AppendFile file_;
  bool openFailed_ = false;
  std::string writeFailure_;  // the cause last logged; empty while writes go through
  std::deque<std::string> pending_;
  size_t droppedPending_ = 0;
  bool enabled_ = true;
  std::vector<SentEvent> sent_;
};

}  // namespace busway
