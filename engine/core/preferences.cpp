#include "engine/core/preferences.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/durable_file.h"
#include "engine/core/log.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;


std::string Preferences::Serialize() const {
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (auto& [k, v] : ints_) doc["int"][k] = v;
  for (auto& [k, v] : floats_) doc["float"][k] = v;
  for (auto& [k, v] : strings_) doc["string"][k] = v;
  return doc.dump(2) + "\n";
}

bool Preferences::Parse(std::string_view text, std::string* whyNot) {
  auto fail = [&](std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
  };
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  decltype(ints_) ints;
  decltype(floats_) floats;
  decltype(strings_) strings;
  for (auto& [section, values] : doc.items()) {
    if (!values.is_object()) return fail("member \"" + section + "\" is not an object");
    for (auto& [key, v] : values.items()) {
      if (section == "int") {
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
          return fail("int \"" + key + "\" is not a 32-bit integer");
        ints[key] = v.get<int>();
      } else if (section == "float") {
        if (!v.is_number()) return fail("float \"" + key + "\" is not a number");
        floats[key] = v.get<float>();
      } else if (section == "string") {
        if (!v.is_string()) return fail("string \"" + key + "\" is not a string");
        strings[key] = v.get<std::string>();
      } else {
        return fail("unknown member \"" + section + "\"");
      }
    }
  }
  ints_ = std::move(ints);
  floats_ = std::move(floats);
  strings_ = std::move(strings);
  return true;
}

void Preferences::Load() {
  if (path_.empty()) return;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string why;
  auto size = fs::file_size(path_, ec);
  if (ec) {
    why = "cannot be sized";
  } else if (size > kMaxFileBytes) {
    why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
  } else {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) why = "cannot be read";
    else if (Parse(ss.str(), &why)) return;
  }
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
  DurableWriteResult written = WriteFileDurably(path_, Serialize());
  if (!written) {
    Log::Error("cannot save preferences to " + written.What());
    return false;
  }
  dirty_ = false;
  return true;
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

void Preferences::SetInt(std::string_view key, int value) {
  auto it = ints_.find(key);
  if (it != ints_.end() && it->second == value) return;
  Erase(key);
  ints_.emplace(std::string(key), value);
  dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("refused to store a non-finite float under \"" + std::string(key) + "\"");
    return;
  }
  Erase(key);
  floats_.emplace(std::string(key), value);
  dirty_ = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Erase(key);
  strings_.emplace(std::string(key), std::string(value));
  dirty_ = true;
}
bool Preferences::HasKey(std::string_view key) const {
  return ints_.count(key) || floats_.count(key) || strings_.count(key);
}
void Preferences::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return;
  Erase(key);
  dirty_ = true;
}
void Preferences::DeleteAll() {
  ints_.clear();
  floats_.clear();
  strings_.clear();
  dirty_ = true;
}

}  // namespace busway
