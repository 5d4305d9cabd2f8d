#include "sdk/remoteconfig/config_cache.h"

#include <cmath>
#include <filesystem>
#include <ctime>

#include "engine/core/durable_file.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;

std::string ConfigCache::path() const { return folder_.empty() ? "" : (fs::path(folder_) / kFileName).string(); }

std::optional<CachedDocument> ConfigCache::Load() const {
  if (folder_.empty()) return std::nullopt;
  RemoveStaleTemporaries(path());  // a save cut short
  std::string text, why;
  switch (ReadInputFile(path(), kMaxBytes, text, &why)) {
    case FileRead::Missing: return std::nullopt;
    case FileRead::Refused: return SetAside(why);
    case FileRead::Ok: break;
  }
  auto cached = Parse(text, &why);
  if (!cached) return SetAside(why);
  return cached;
}

std::optional<CachedDocument> ConfigCache::Parse(std::string_view text, std::string* error) {
  auto bad = [&](std::string why) -> std::optional<CachedDocument> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  json doc;
  std::string why;
  // The cache is an object holding one flat object of values.
  if (!ParseJson(text, doc, &why, JsonLimits{kMaxBytes, 3})) return bad("not JSON: " + why);
  if (!doc.is_object() || !doc.contains("url") || !doc["url"].is_string() || !doc.contains("fetchTime") ||
      !doc["fetchTime"].is_number() || !doc.contains("values")) {
    return bad("not a cache document");
  }
  CachedDocument cached;
  cached.url = doc["url"].get<std::string>();
  cached.fetchTimeUtc = doc["fetchTime"].get<double>();
  if (!std::isfinite(cached.fetchTimeUtc)) return bad("bad fetch time");
  auto values = ParseRemoteDocument(doc["values"].dump(), &why);
  if (!values) return bad(why);
  cached.values = std::move(*values);
  return cached;
}

std::string ConfigCache::Serialize(const CachedDocument& document) {
  json values = json::object();
  for (auto& [k, v] : document.values) values[k] = v;
  json doc = {{"url", document.url}, {"fetchTime", document.fetchTimeUtc}, {"values", values}};
  // Values and addresses that were not UTF-8 never got past the parsers; replace
  // rather than throw should one ever be set by hand.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<CachedDocument> ConfigCache::SetAside(const std::string& why) const {
  // Left in place it would be refused again at every launch; kept aside, the
  // next good fetch writes a new one and the file stays for whoever looks.
  std::error_code ec;
  std::string aside = path() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  fs::rename(path(), aside, ec);
  if (ec) fs::remove(path(), ec);
  Log::Warning("remote config cache " + path() + " is unusable (" + why + "); kept as " + aside +
               ", using the default values until a fetch succeeds");
  return std::nullopt;
}

bool ConfigCache::Save(const CachedDocument& document) const {
  if (folder_.empty()) return true;
  DurableWriteResult written = WriteFileDurably(path(), Serialize(document));
  if (!written) {
    Log::Warning("cannot write the remote config cache " + written.What());
    return false;
  }
  return true;
}

}  // namespace busway
