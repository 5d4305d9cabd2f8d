#pragma once
// The last fetched document on disk, so a restart within the cache expiration
// does not go back to the server. One file per cache folder; a document fetched
// from another address does not count.

#include <optional>
#include <string>
#include <string_view>

#include "sdk/remoteconfig/remote_document.h"

namespace busway {

struct CachedDocument {
  std::string url;
  double fetchTimeUtc = 0.0;
  ConfigMap values;
};

class ConfigCache {
 public:
  static constexpr const char* kFileName = "remote-config-cache.json";
  // Twice the largest document leaves room for the cache's own escaping.
  static constexpr size_t kMaxBytes = 2 * RemoteDocumentLimits{}.maxBytes + 4096;

  // The file's text, both ways; Parse gives nothing (and why) for text that is not a cache.
  static std::optional<CachedDocument> Parse(std::string_view text, std::string* error);
  static std::string Serialize(const CachedDocument& document);

  // No folder: nothing is kept across runs.
  void set_folder(std::string folder) { folder_ = std::move(folder); }
  const std::string& folder() const { return folder_; }
  std::string path() const;

  // Nothing when there is no file; an unusable file is logged and kept aside
  // as remote-config-cache.json.corrupt-<time>, so it costs one launch only.
  std::optional<CachedDocument> Load() const;
  // Written whole through a temporary file, so a crash never leaves half a cache.
  bool Save(const CachedDocument& document) const;

 private:
  std::optional<CachedDocument> SetAside(const std::string& why) const;
  std::string folder_;
};

}  // namespace busway
