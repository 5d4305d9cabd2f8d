#include "engine/core/preferences.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/durable_file.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;


std::string Preferences::Serialize() const {
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (auto& [k, v] : ints_) doc["int"][k] = v;
  for (auto& [k, v] : floats_) doc["float"][k] = v;
  for (auto& [k, v] : strings_) doc["string"][k] = v;
  // Every key and text was checked as UTF-8 when it was stored, so this cannot throw.
  return doc.dump(2) + "\n";
}

bool Preferences::Parse(std::string_view text, std::string* whyNot) {
  auto fail = [&](std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
  };
  json doc;
  std::string why;
  // The file is one object of three flat sections.
  if (!ParseJson(text, doc, &why, JsonLimits{kMaxFileBytes, 2})) return fail("not JSON: " + why);
  if (!doc.is_object()) return fail("not a JSON object");
  decltype(ints_) ints;
  decltype(floats_) floats;
  decltype(strings_) strings;
  std::vector<std::string> refused;
  for (auto& [section, values] : doc.items()) {
    if (!values.is_object()) return fail("member \"" + section + "\" is not an object");
    for (auto& [key, v] : values.items()) {
      if (section == "int") {
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX) ||
            v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
          return fail("int \"" + key + "\" is not a 32-bit integer");
        ints[key] = v.get<int>();
      } else if (section == "float") {
        if (!v.is_number()) return fail("float \"" + key + "\" is not a number");
        double d = v.get<double>();
        // Past the float range it would read as infinity, which no file can hold:
        // one such value leaves its key out, never the whole file.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
          refused.push_back(key + "\" = " + v.dump());
          continue;
        }
        floats[key] = static_cast<float>(d);
      } else if (section == "string") {
        if (!v.is_string()) return fail("string \"" + key + "\" is not a string");
        strings[key] = v.get<std::string>();
      } else {
        return fail("unknown member \"" + section + "\"");
      }
    }
  }
  for (const std::string& r : refused) {
    Log::Error("preferences: float \"" + r + " is beyond the float range; that key is left out");
  }
  ints_ = std::move(ints);
  floats_ = std::move(floats);
  strings_ = std::move(strings);
  // Rewrite the file without what was left out.
  if (!refused.empty()) MarkChanged();
  return true;
}

void Preferences::Load() {
  if (path_.empty()) return;
  std::error_code ec;
  // A save cut short leaves its temporary file; the real file is whole either way.
  if (RemoveStaleTemporaries(path_) > 0) {
    Log::Info("preferences: removed the temporary file of " + path_ + " left by a save that did not finish");
  }
  std::string text, why;
  FileRead read = ReadInputFile(path_, kMaxFileBytes, text, &why);
  if (read == FileRead::Missing) return;
  if (read == FileRead::Ok && Parse(text, &why)) return;
  // Keep the unreadable file for whoever wants to look at it; start afresh.
  std::string aside = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::rename(path_, aside, ec);
  Log::Error("preferences file " + path_ + " is unusable (" + why + "); kept as " + aside +
             ", starting from defaults");
  ints_.clear();
  floats_.clear();
  strings_.clear();
}

bool Preferences::Save() {
  if (!dirty_) return true;
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  // The world saves at every frame's end while something is unsaved: a document
  // already found too large is not serialized again until it changes.
  if (tooLargeAt_ == changes_) return false;
  std::string text = Serialize();
  if (text.size() > kMaxFileBytes) {
    // Written, it would be refused at the next launch with everything in it.
    if (tooLargeAt_ == 0) {
      Log::Error("preferences not saved: " + std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(kMaxFileBytes) + " a preferences file may hold; the last saved file stays");
    }
    tooLargeAt_ = changes_;
    saveFailure_ = path_ + ": too large";
    return false;
  }
  tooLargeAt_ = 0;
  DurableWriteResult written = WriteFileDurably(path_, text);
  if (!written) {
    // Once per cause: the end-of-frame save tries again and again.
    if (written.Cause() != saveCause_) {
      Log::Error("cannot save preferences to " + written.What() + "; they are kept and saved again when it can be");
      saveCause_ = written.Cause();
    }
    saveFailure_ = written.What();
    return false;
  }
  if (!saveFailure_.empty()) Log::Info("preferences saved again to " + path_);
  saveFailure_.clear();
  saveCause_.clear();
  dirty_ = false;
  return true;
}

bool Preferences::SaveWhenDue(double realTime) {
  if (!dirty_) return true;
  if (!saveFailure_.empty() && realTime - lastTry_ < kRetrySeconds && realTime >= lastTry_) return false;
  lastTry_ = realTime;
  return Save();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}
float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? defaultValue : it->second;
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? std::string(defaultValue) : it->second;
}

void Preferences::Erase(std::string_view key) {
  if (auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
  if (auto it = floats_.find(key); it != floats_.end()) floats_.erase(it);
  if (auto it = strings_.find(key); it != strings_.end()) strings_.erase(it);
}

bool Preferences::Storable(std::string_view key, const std::string_view* text) {
  // The file is JSON text, which holds UTF-8 only; anything else could not be saved.
  if (!IsUtf8(key)) {
    Log::Error("preferences: refused a key that is not UTF-8 text");
    return false;
  }
  if (text && !IsUtf8(*text)) {
    Log::Error("preferences: refused a text under \"" + std::string(key) + "\" that is not UTF-8");
    return false;
  }
  return true;
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = ints_.find(key);
  if (it != ints_.end() && it->second == value) return;
  if (!Storable(key, nullptr)) return;
  Erase(key);
  ints_.emplace(std::string(key), value);
  MarkChanged();
}
void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("preferences: refused to store a non-finite float under \"" +
               std::string(IsUtf8(key) ? key : "(a key that is not UTF-8)") + "\"");
    return;
  }
  if (!Storable(key, nullptr)) return;
  Erase(key);
  floats_.emplace(std::string(key), value);
  MarkChanged();
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  if (!Storable(key, &value)) return;
  Erase(key);
  strings_.emplace(std::string(key), std::string(value));
  MarkChanged();
}
bool Preferences::HasKey(std::string_view key) const {
  return ints_.count(key) || floats_.count(key) || strings_.count(key);
}
void Preferences::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return;
  Erase(key);
  MarkChanged();
}
void Preferences::DeleteAll() {
  ints_.clear();
  floats_.clear();
  strings_.clear();
  MarkChanged();
}

}  // namespace busway
