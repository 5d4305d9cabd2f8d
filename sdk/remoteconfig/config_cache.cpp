#include "sdk/remoteconfig/config_cache.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace busway {
namespace fs = std::filesystem;
using nlohmann::json;

std::string ConfigCache::path() const { return folder_.empty() ? "" : (fs::path(folder_) / kFileName).string(); }

std::optional<CachedDocument> ConfigCache::Load() const {
  if (folder_.empty()) return std::nullopt;
  std::error_code ec;
  auto size = fs::file_size(path(), ec);
  if (ec) return std::nullopt;
  // Twice the largest document leaves room for the cache's own escaping.
  if (size > 2 * RemoteDocumentLimits{}.maxBytes + 4096) {
    Log::Warning("remote config cache " + path() + " ignored: larger than any fetched document");
    return std::nullopt;
  }
  std::ifstream in(path(), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json doc = json::parse(text, nullptr, false);
  auto bad = [&](const char* why) -> std::optional<CachedDocument> {
    Log::Warning("remote config cache " + path() + " ignored: " + why);
    return std::nullopt;
  };
  if (!doc.is_object() || !doc.contains("url") || !doc["url"].is_string() || !doc.contains("fetchTime") ||
      !doc["fetchTime"].is_number() || !doc.contains("values")) {
    return bad("not a cache document");
  }
  CachedDocument cached;
  cached.url = doc["url"].get<std::string>();
  cached.fetchTimeUtc = doc["fetchTime"].get<double>();
  if (!std::isfinite(cached.fetchTimeUtc)) return bad("bad fetch time");
  std::string why;
  auto values = ParseRemoteDocument(doc["values"].dump(), &why);
  if (!values) return bad(why.c_str());
  cached.values = std::move(*values);
  return cached;
}

bool ConfigCache::Save(const CachedDocument& document) const {
  if (folder_.empty()) return true;
  json values = json::object();
  for (auto& [k, v] : document.values) values[k] = v;
  json doc = {{"url", document.url}, {"fetchTime", document.fetchTimeUtc}, {"values", values}};
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::string tmp = path() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    out.flush();
    if (!out) {
      Log::Warning("cannot write the remote config cache " + tmp);
      return false;
    }
  }
  fs::rename(tmp, path(), ec);
  if (ec) {
    Log::Warning("cannot write the remote config cache " + path() + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace busway
