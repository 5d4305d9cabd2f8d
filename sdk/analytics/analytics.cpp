/*
 * Checks events and user properties, turns each accepted one into a line of JSON and appends it to
 * a file in the chosen folder; events are also kept in memory for lookup. The name check comes
 * first, then the collection switch, then the write under mutex_, which guards the folder, the
 * file, the queue and the sent list. Lines pass through a bounded queue, so after a failed write
 * they wait and a later call retries them in order. With no folder set, nothing is written and
 * accepted calls still succeed.
 */
#include "sdk/analytics/analytics.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
json ToJson(const EventParameter& p) {
  switch (p.kind()) {
    case EventParameter::Kind::Integer: return p.integer();
    case EventParameter::Kind::Number: return p.number();
    default: return p.text();
  }
}

// Cuts at a character boundary so a long UTF-8 text stays valid.
std::string Cut(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out; while it continues a character, the cut moves back to
  // that character's lead byte. With a limit of 100 and a three-byte character at bytes 99 to 101,
  // end goes from 100 to 99 and the whole character is dropped.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}
}  // namespace

Analytics& Analytics::DefaultInstance() {
  static Analytics instance;
  // A static initialiser, so the reset hook is registered once, however often the instance is
  // asked for.
  static bool registered = (StaticState::Register("Analytics", [] { instance.Reset(); }), true);
  (void)registered;
  return instance;
}

Analytics::~Analytics() { CloseFile(); }

void Analytics::set_folder(std::string folder) {
  std::lock_guard lock(mutex_);
  // Closing comes before the folder changes, so waiting lines still go to the old file. Clearing
  // openFailed_ gives the new folder its own attempt.
  CloseFile();
  folder_ = std::move(folder);
  openFailed_ = false;
}

std::string Analytics::filePath() const {
  std::lock_guard lock(mutex_);
  return folder_.empty() ? "" : (fs::path(folder_) / kFileName).string();
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

bool Analytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

// Returns the end of a sentence for the log, or an empty string for a valid name. Lengths are
// counted in bytes.
std::string Analytics::CheckName(std::string_view name, size_t maxLength) {
  if (name.empty()) return "is empty";
  if (name.size() > maxLength) return "is longer than " + std::to_string(maxLength) + " characters";
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return "does not start with a letter";
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      return "holds characters other than letters, digits and underscores";
    }
  }
  return "";
}

// Keeps a refused name from breaking up the log: bytes outside printable ASCII, quotes and
// backslashes become hex escapes, so a newline (0x0a) is shown as \x0a. Names over 64 bytes end in
// dots.
std::string Analytics::Quoted(std::string_view name) {
  constexpr size_t kShown = 64;
  std::string out = "\"";
  for (size_t i = 0; i < name.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      static const char kHex[] = "0123456789abcdef";
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else {
      out += static_cast<char>(c);
    }
  }
  if (name.size() > kShown) out += "...";
  return out + "\"";
}

bool Analytics::LogEvent(std::string_view name) { return LogEvent(name, {}); }

bool Analytics::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
  if (std::string why = CheckName(name, kMaxNameLength); !why.empty()) {
    Log::Error("analytics event " + Quoted(name) + " refused: its name " + why);
    return false;
  }
  // Asked before the lock below, since collectionEnabled takes mutex_ itself. An event refused
  // here is not remembered either.
  if (!collectionEnabled()) return false;
  SentEvent event{std::string(name), ValidParameters(name, parameters), Time::UtcNow()};
  json line = {{"time", event.timeUtc}, {"event", event.name}};
  if (!event.parameters.empty()) {
    json params = json::object();
    // A repeated parameter name keeps its last value in the file, while the event in memory holds
    // both entries.
    for (auto& p : event.parameters) params[p.name()] = ToJson(p);
    line["params"] = std::move(params);
  }
  std::lock_guard lock(mutex_);
  // Invalid UTF-8 is replaced instead of making dump throw; the -1 keeps the object on one line.
  bool written = AppendLine(line.dump(-1, ' ', false, json::error_handler_t::replace));
  // Remembered even when the write failed, so WasSent tells that an event was accepted, not that
  // it reached the file.
  sent_.push_back(std::move(event));
  return written;
}

std::vector<EventParameter> Analytics::ValidParameters(std::string_view event,
                                                       const std::vector<EventParameter>& parameters) const {
  std::vector<EventParameter> kept;
  auto warn = [&](const std::string& what) {
    Log::Warning("analytics event " + Quoted(event) + ": " + what);
  };
  for (const auto& p : parameters) {
    // Counts kept parameters, so dropped ones use up no place. The test runs before the next one
    // is looked at, so exactly kMaxParameters gives no warning.
    if (kept.size() == kMaxParameters) {
      warn("more than " + std::to_string(kMaxParameters) + " parameters; the rest were dropped");
      break;
    }
    if (std::string why = CheckName(p.name(), kMaxNameLength); !why.empty()) {
      warn("parameter " + Quoted(p.name()) + " dropped: its name " + why);
    } else if (p.kind() == EventParameter::Kind::Number && !std::isfinite(p.number())) {
      warn("parameter \"" + p.name() + "\" dropped: not a finite number");
    } else if (p.kind() == EventParameter::Kind::Text && p.text().size() > kMaxTextLength) {
      warn("parameter \"" + p.name() + "\" cut to " + std::to_string(kMaxTextLength) + " characters");
      kept.emplace_back(p.name(), Cut(p.text(), kMaxTextLength));
    } else {
      kept.push_back(p);
    }
  }
  return kept;
}

bool Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  if (std::string why = CheckName(name, kMaxUserPropertyNameLength); !why.empty()) {
    Log::Error("analytics user property " + Quoted(name) + " refused: its name " + why);
    return false;
  }
  // Refused whole, unlike an event's text parameter, which is cut to its limit.
  if (value.size() > kMaxUserPropertyValueLength) {
    Log::Error("analytics user property \"" + std::string(name) + "\" refused: its value is longer than " +
               std::to_string(kMaxUserPropertyValueLength) + " characters");
    return false;
  }
  if (!collectionEnabled()) return false;
  json line = {{"time", Time::UtcNow()}, {"userProperty", name}};
  // An empty value is written as null.
  line["value"] = value.empty() ? json(nullptr) : json(value);
  std::lock_guard lock(mutex_);
  return AppendLine(line.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool Analytics::WasSent(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (auto& e : sent_) {
    if (e.name == name) return true;
  }
  return false;
}

std::vector<SentEvent> Analytics::sentEvents() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

void Analytics::Reset() {
  std::lock_guard lock(mutex_);
  CloseFile();
  folder_.clear();
  openFailed_ = false;
  enabled_ = true;
  sent_.clear();
}

bool Analytics::AppendLine(const std::string& line) {
  if (folder_.empty()) return true;
  // The file is opened at the first line, not when the folder is set. After a failure no further
  // attempt is made until set_folder or Reset clears the flag.
  if (!file_.isOpen() && !openFailed_) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string path = (fs::path(folder_) / kFileName).string();
    std::string why;
    if (!file_.Open(path, &why) && SetAsideIfNotAFile(path, why)) file_.Open(path, &why);
    if (!file_.isOpen()) {
      // Once: a read-only folder would otherwise log on every event.
      openFailed_ = true;
      Log::Error("cannot open " + path + " for analytics: " + why + "; events kept in memory only");
    }
  }
  if (!file_.isOpen()) return false;
  // When the queue is full the oldest line makes room, and the loss is counted for the message on
  // recovery.
  if (pending_.size() == kMaxPendingLines) {
    pending_.pop_front();
    ++droppedPending_;
  }
  // Queued even when the file is writable, so a new line cannot overtake those still waiting.
  pending_.push_back(line + "\n");
  return WritePending();
}

bool Analytics::WritePending() {
  // A line leaves the queue after its append succeeded; the first failure stops the loop and keeps
  // the order.
  while (!pending_.empty()) {
    std::string why;
    if (!file_.Append(pending_.front(), &why)) {
      // The same reason is logged once, until it changes or writing recovers.
      if (why != writeFailure_) {
        Log::Error("cannot write to " + file_.path() + " for analytics: " + why +
                   "; events wait in memory until it can be written");
        writeFailure_ = why;
      }
      return false;
    }
    pending_.pop_front();
  }
  // A remembered failure with an empty queue means that writing has recovered.
  if (!writeFailure_.empty()) {
    Log::Info("analytics: " + file_.path() + " written again" +
              (droppedPending_ ? "; " + std::to_string(droppedPending_) + " events that waited too long were lost" : ""));
    writeFailure_.clear();
    droppedPending_ = 0;
  }
  return true;
}

bool Analytics::SetAsideIfNotAFile(const std::string& path, const std::string& why) {
  // A link, fifo or device in the game's own folder was planted there: it is
  // never written through, and left in place it would keep every later launch
  // from storing events too. Moved aside (nothing it points to is touched), a
  // fresh file takes its name.
  std::error_code ec;
  // symlink_status looks at the link itself; status would follow it and report a link to a regular
  // file as a regular file.
  fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) return false;
  std::string aside = path + ".aside-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::rename(path, aside, ec);
  if (ec) return false;
  Log::Warning("analytics: " + path + " was " + why + "; kept as " + aside + ", a new file started");
  return true;
}

// Apart from the destructor, callers hold mutex_, so this must not lock it again.
void Analytics::CloseFile() {
  // Lines still waiting are written now if they can; the rest go.
  if (file_.isOpen()) WritePending();
  file_.Close();
  pending_.clear();
  writeFailure_.clear();
  droppedPending_ = 0;
}

}  // namespace busway
