/*
 * Keeps the list of pending notifications in memory and mirrors it to a JSON file when a folder is
 * set. Schedule and Cancel build a changed copy of the list, save it and adopt it after the save
 * succeeds, so a reported save error leaves pending_ as it was. Loading goes the other way, from
 * ReadFile through ParseFile to EntryFrom, whose exceptions ParseFile turns into an error text for
 * the whole file. The formatting functions at the end turn entries into terminal lines. mutex_
 * guards the folder, the clock and the list.
 */
#include "sdk/notifications/notification_scheduler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/durable_file.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

double SystemUtcNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

const char* TimingName(NotificationTiming t) { return t == NotificationTiming::Inexact ? "inexact" : "exact"; }

// An unknown name throws instead of falling back to a default; ParseFile catches it and rejects
// the file.
NotificationTiming TimingFrom(const std::string& name) {
  if (name == "inexact") return NotificationTiming::Inexact;
  if (name == "exact") return NotificationTiming::Exact;
  throw std::invalid_argument("unknown timing \"" + name + "\"");
}

// Indexed by the enum's value in both directions, so the order must match NotificationImportance:
// High is 2 and maps to "high". A new enumerator needs a name here and a larger bound in the loop
// below.
constexpr const char* kImportanceNames[] = {"low", "default", "high", "max"};

NotificationImportance ImportanceFrom(const std::string& name) {
  for (int i = 0; i < 4; ++i) {
    if (name == kImportanceNames[i]) return static_cast<NotificationImportance>(i);
  }
  throw std::invalid_argument("unknown importance \"" + name + "\"");
}

json ColorJson(const NotificationColor& c) { return json::array({c.r, c.g, c.b, c.a}); }

// The library's own conversions cast whatever number is there: 2e50 to an
// int, or 1e300 to a float, is undefined. Every stored number is checked first.
int IntFrom(const json& j, const char* what) {
  // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t would
  // become -1 and pass the range test. A number written as 3.0 is refused, since it is stored as
  // floating point.
  bool whole = j.is_number_integer() && (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t{INT32_MAX}
                                                                 : j.get<int64_t>() >= INT32_MIN &&
                                                                       j.get<int64_t>() <= INT32_MAX);
  if (!whole) throw std::invalid_argument(std::string(what) + " is not a whole number of 32 bits");
  return j.get<int>();
}

// The fallback covers an absent member; one that is present but unusable still throws.
int IntMember(const json& entry, const char* name, int fallback) {
  auto it = entry.find(name);
  return it == entry.end() ? fallback : IntFrom(*it, name);
}

float ChannelFrom(const json& j) {
  // Written as a negated <= so that NaN fails too. 1e39 is refused, being above the largest float,
  // about 3.4e38.
  if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) {
    throw std::invalid_argument("a colour channel is not a number a float can hold");
  }
  return j.get<float>();
}

NotificationColor ColorFrom(const json& j) {
  if (!j.is_array() || j.size() != 4) throw std::invalid_argument("a colour is four numbers");
  return {ChannelFrom(j[0]), ChannelFrom(j[1]), ChannelFrom(j[2]), ChannelFrom(j[3])};
}

// The keys and value forms must match what EntryFrom reads. A key renamed here alone would load as
// its default, or make the file unusable if it is one that EntryFrom requires.
json EntryJson(const PendingNotification& p) {
  const NotificationRequest& r = p.request;
  return {{"id", r.id},
          {"title", r.title},
          {"text", r.text},
          {"ticker", r.ticker},
          {"delaySeconds", r.delaySeconds},
          {"scheduledAtUtc", p.scheduledAtUtc},
          {"repeats", r.repeats},
          {"sound", r.sound},
          {"customSound", r.customSound},
          {"vibrate", r.vibrate},
          {"vibrationPatternMs", r.vibrationPatternMs},
          {"lights", r.lights},
          {"lightOnMs", r.lightOnMs},
          {"lightOffMs", r.lightOffMs},
          {"lightColor", ColorJson(r.lightColor)},
          {"smallIcon", r.smallIcon},
          {"smallIconColor", ColorJson(r.smallIconColor)},
          {"largeIcon", r.largeIcon},
          {"timing", TimingName(r.timing)},
          {"importance", kImportanceNames[static_cast<int>(r.importance)]},
          {"channel", r.channel},
          {"group", r.group},
          {"data", r.data}};
}

// Throws on anything that is not an entry this scheduler wrote.
PendingNotification EntryFrom(const json& j) {
  if (!j.is_object()) throw std::invalid_argument("an entry is not an object");
  PendingNotification p;
  NotificationRequest& r = p.request;
  // An id past 32 bits would be cut to another id (2^63 to 0).
  r.id = IntFrom(j.at("id"), "an id");
  // at() throws when the key is absent, which makes the id, the delay and the schedule time
  // mandatory. The value() calls below supply a default for an absent key but still throw when the
  // stored type does not fit.
  r.delaySeconds = j.at("delaySeconds").get<double>();
  p.scheduledAtUtc = j.at("scheduledAtUtc").get<double>();
  r.title = j.value("title", std::string());
  r.text = j.value("text", std::string());
  r.ticker = j.value("ticker", std::string());
  r.repeats = j.value("repeats", false);
  r.sound = j.value("sound", true);
  r.customSound = j.value("customSound", std::string());
  r.vibrate = j.value("vibrate", false);
  if (auto pattern = j.find("vibrationPatternMs"); pattern != j.end()) {
    // The length is checked before any step is converted, so an oversized list is turned down
    // without being copied.
    if (!pattern->is_array() || pattern->size() > NotificationScheduler::kMaxVibrationSteps) {
      throw std::invalid_argument("a vibration pattern is not a short list");
    }
    for (const json& step : *pattern) r.vibrationPatternMs.push_back(IntFrom(step, "a vibration step"));
  }
  r.lights = j.value("lights", false);
  r.lightOnMs = IntMember(j, "lightOnMs", 0);
  r.lightOffMs = IntMember(j, "lightOffMs", 0);
  if (j.contains("lightColor")) r.lightColor = ColorFrom(j["lightColor"]);
  r.smallIcon = j.value("smallIcon", std::string());
  if (j.contains("smallIconColor")) r.smallIconColor = ColorFrom(j["smallIconColor"]);
  r.largeIcon = j.value("largeIcon", std::string());
  r.timing = TimingFrom(j.value("timing", std::string("exact")));
  r.importance = ImportanceFrom(j.value("importance", std::string("default")));
  r.channel = j.value("channel", std::string());
  r.group = j.value("group", std::string());
  r.data = j.value("data", std::string());
  // Comparing the delay with its clamped form accepts exactly the values Schedule could have kept:
  // -5 clamps to 0 and differs, and NaN differs from everything. The due time is bounded as well,
  // because a valid start plus a valid delay can still pass the last representable year.
  if (NotificationScheduler::ClampDelay(r.delaySeconds) != r.delaySeconds || !std::isfinite(p.scheduledAtUtc) ||
      p.scheduledAtUtc < 0 || p.dueUtc() > NotificationScheduler::kLatestUtc) {
    throw std::invalid_argument(fmt::format("entry {} has a delay or time out of range", r.id));
  }
  return p;
}

// The listing goes to a terminal: tabs and line breaks would break its
// columns, and other control characters (C0, DEL and the C1 range, which
// terminals read as escapes too) could move the cursor or retitle the window.
// They are shown as \xNN; bytes that are not UTF-8 as well.
std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&](unsigned char c) { out += fmt::format("\\x{:02x}", c); };
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t' || c == '\n' || c == '\r') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7f) {
      escape(c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The lead byte announces the length of the sequence: 0xC3 gives 2, 0xE2 gives 3. A stray
      // continuation byte such as 0x9B gets 1 and is escaped below.
      size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
      // Cut at the end of the text, so a sequence missing its last bytes comes out shorter than
      // announced and is refused.
      std::string_view sequence(text.data() + i, std::min(length, text.size() - i));
      // U+0080 to U+009F are encoded as C2 80 to C2 9F. For C2 9B the first byte is escaped here
      // and the second on the next pass, giving \xc2\x9b.
      bool c1 = c == 0xC2 && sequence.size() == 2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
      if (length == 1 || sequence.size() < length || !IsUtf8(sequence) || c1) {
        escape(c);
      } else {
        out += sequence;
        // The loop's own ++i steps over the remaining byte.
        i += length - 1;
      }
    }
  }
  return out;
}

}  // namespace

NotificationScheduler& NotificationScheduler::DefaultInstance() {
  static NotificationScheduler instance;
  // A static initialiser, so the reset hook is registered once however often this is called; the
  // comma expression merely gives it a value to store.
  static bool registered = (StaticState::Register("NotificationScheduler", [] { instance.Reset(); }), true);
  (void)registered;
  return instance;
}

NotificationScheduler::NotificationScheduler() : clock_(SystemUtcNow) {}
NotificationScheduler::~NotificationScheduler() = default;

std::string NotificationScheduler::filePath() const {
  std::lock_guard lock(mutex_);
  return folder_.empty() ? std::string() : (fs::path(folder_) / kFileName).string();
}

void NotificationScheduler::set_folder(std::string folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  // Cleared before the new file is read, so entries of the previous folder cannot carry over when
  // the new one is empty, absent or unusable.
  pending_.clear();
  if (folder_.empty()) return;
  std::string path = (fs::path(folder_) / kFileName).string();
  PendingFile file = ReadFile(path);
  // An absent file also has an empty error and loads as an empty list, so a first run does not go
  // through the set-aside path.
  if (file.error.empty()) {
    pending_ = std::move(file.pending);
    return;
  }
  // Keep the unusable file for whoever wants to look at it; start afresh.
  std::string aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  fs::rename(path, aside, ec);
  Log::Error("notifications file " + path + " is unusable (" + file.error + "); kept as " + aside +
             ", no notifications pending");
}

void NotificationScheduler::set_clock(std::function<double()> utcNow) {
  std::lock_guard lock(mutex_);
  // An empty function restores the system clock, so clock_ can always be called.
  clock_ = utcNow ? std::move(utcNow) : std::function<double()>(SystemUtcNow);
}

double NotificationScheduler::ClampDelay(double seconds) {
  // NaN needs its own test: it is not below 0, and std::min would hand it back. Infinity becomes
  // kMaxDelaySeconds.
  if (std::isnan(seconds) || seconds < 0) return 0;
  return std::min(seconds, kMaxDelaySeconds);
}

// Looks at the request alone. The limit on pending entries depends on the list and is checked in
// Schedule under the lock; the delay is not judged here because it is clamped rather than refused.
std::string NotificationScheduler::CheckRequest(const NotificationRequest& r) {
  if (r.title.empty() && r.text.empty()) return "nothing to show: the title and the text are empty";
  for (const std::string* text : {&r.title, &r.text, &r.ticker, &r.data}) {
    if (text->size() > kMaxTextLength) {
      return fmt::format("a text of {} characters is longer than the {} allowed", text->size(), kMaxTextLength);
    }
  }
  if (r.vibrationPatternMs.size() > kMaxVibrationSteps) {
    return fmt::format("a vibration pattern of {} steps is longer than the {} allowed", r.vibrationPatternMs.size(),
                       kMaxVibrationSteps);
  }
  if (std::any_of(r.vibrationPatternMs.begin(), r.vibrationPatternMs.end(), [](int ms) { return ms < 0; })) {
    return "a vibration step is negative";
  }
  if (r.lightOnMs < 0 || r.lightOffMs < 0) return "a light time is negative";
  return {};
}

std::string NotificationScheduler::Cancel(int id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](auto& p) { return p.request.id == id; });
  // Nothing changes for an unknown id, so the file is not rewritten.
  if (it == pending_.end()) return {};
  std::vector<PendingNotification> next = pending_;
  // The iterator belongs to pending_, so its offset is used to find the same entry in the copy.
  next.erase(next.begin() + (it - pending_.begin()));
  if (std::string error = SaveLocked(next); !error.empty()) return error;
  pending_ = std::move(next);
  return {};
}

std::string NotificationScheduler::Schedule(const NotificationRequest& request) {
  if (std::string why = CheckRequest(request); !why.empty()) return why;
  PendingNotification entry{request, 0};
  entry.request.delaySeconds = ClampDelay(request.delaySeconds);
  // NaN does not equal the 0 it is clamped to, so it is logged like any other adjusted delay.
  if (!(entry.request.delaySeconds == request.delaySeconds)) {
    Log::Warning(fmt::format("notification {}: a delay of {} s is out of range; {} s kept", request.id,
                             request.delaySeconds, entry.request.delaySeconds));
  }
  std::lock_guard lock(mutex_);
  // The clock runs with mutex_ held: a function given to set_clock must not call back into this
  // scheduler's locking methods, or it would deadlock.
  entry.scheduledAtUtc = clock_();
  std::vector<PendingNotification> next = pending_;
  auto same = std::find_if(next.begin(), next.end(), [&](auto& p) { return p.request.id == request.id; });
  if (same != next.end()) {
    // The old entry is removed and the new one appended, so a replaced notification moves to the
    // end of the order. A replacement also skips the limit: with 64 pending, reusing one of their
    // ids works while a new id is refused.
    next.erase(same);
  } else if (next.size() >= kMaxPending) {
    return fmt::format("{} notifications are pending already, the most there can be", kMaxPending);
  }
  next.push_back(std::move(entry));
  // Saved before pending_ is touched; adopting the list first would leave memory ahead of the file
  // after a failed write.
  if (std::string error = SaveLocked(next); !error.empty()) return error;
  pending_ = std::move(next);
  return {};
}

std::vector<PendingNotification> NotificationScheduler::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

// Clears the folder without saving, which is why the file on disk keeps its entries.
void NotificationScheduler::Reset() {
  std::lock_guard lock(mutex_);
  folder_.clear();
  clock_ = SystemUtcNow;
  pending_.clear();
}

// The caller must hold mutex_, as folder_ is read here and locking again would deadlock. Without a
// folder it reports success and writes nothing.
std::string NotificationScheduler::SaveLocked(const std::vector<PendingNotification>& pending) const {
  if (folder_.empty()) return {};
  DurableWriteResult written = WriteFileDurably((fs::path(folder_) / kFileName).string(), Serialize(pending));
  if (!written) return "cannot save notifications to " + written.What();
  return {};
}

std::string NotificationScheduler::Serialize(const std::vector<PendingNotification>& pending) {
  json list = json::array();
  for (const PendingNotification& p : pending) list.push_back(EntryJson(p));
  return json{{"pending", list}}.dump(2) + "\n";
}

PendingFile NotificationScheduler::ReadFile(const std::string& path) {
  PendingFile file;
  std::string text, why;
  switch (ReadInputFile(path, kMaxFileBytes, text, &why)) {
    // Returns with both the list and the error empty, which callers take as nothing pending.
    case FileRead::Missing: return file;
    case FileRead::Refused: file.error = why; return file;
    case FileRead::Ok: break;
  }
  return ParseFile(text);
}

PendingFile NotificationScheduler::ParseFile(std::string_view text) {
  PendingFile file;
  std::string why;
  json doc;
  if (!ParseJson(text, doc, &why, JsonLimits{kMaxFileBytes, 8})) {
    file.error = "not JSON: " + why;
    return file;
  }
  // One bad entry rejects the whole file: if the third of five throws, the two already read are
  // cleared, so a caller never gets a partial list along with an error. A document that is not an
  // object, or lacks "pending", ends up in the same handler.
  try {
    const json& list = doc.at("pending");
    if (!list.is_array()) throw std::invalid_argument("\"pending\" is not a list");
    for (const json& entry : list) file.pending.push_back(EntryFrom(entry));
  } catch (const std::exception& e) {
    file.pending.clear();
    file.error = e.what();
  }
  return file;
}

std::string FormatUtc(double secondsSince1970) {
  // Past the four-digit years the calendar text would be nonsense.
  if (!(secondsSince1970 >= 0 && secondsSince1970 <= NotificationScheduler::kLatestUtc)) {
    return fmt::format("{}", secondsSince1970);
  }
  // Fractions are dropped, not rounded: 86399.9 prints as 1970-01-01T23:59:59Z.
  std::time_t whole = static_cast<std::time_t>(std::floor(secondsSince1970));
  std::tm utc{};
  // Fills a local tm instead of the shared buffer gmtime uses, so calls on several threads do not
  // overwrite one another.
  gmtime_r(&whole, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string FormatPendingLine(const PendingNotification& p) {
  // Title and text pass through OneLine, so a tab inside them cannot add a column. The third
  // column is the due time: an entry scheduled at 0 with a delay of 60 shows 1970-01-01T00:01:00Z.
  return fmt::format("{}\t{}\t{}\t{}\t{}", p.request.id, p.request.delaySeconds, FormatUtc(p.dueUtc()),
                     OneLine(p.request.title), OneLine(p.request.text));
}

}  // namespace busway
