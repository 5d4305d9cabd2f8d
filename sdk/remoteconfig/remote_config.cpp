#include "sdk/remoteconfig/remote_config.h"

#include "sdk/net/fetch.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"

namespace busway {

RemoteConfig& RemoteConfig::DefaultInstance() {
  static RemoteConfig instance;
  // The comma expression makes registration the initializer of a static, so the reset hook is
  // added once however often this is called.
  static bool registered = (StaticState::Register("RemoteConfig", [] { instance.Reset(); }), true);
  (void)registered;
  return instance;
}

RemoteConfig::RemoteConfig() : utcNow_([] { return Time::UtcNow(); }) {
  limits_.maxBytes = RemoteDocumentLimits{}.maxBytes;
}

RemoteConfig::~RemoteConfig() {
  // Raised before stopping, so a running fetch can give up through limits.cancel and its
  // completion is skipped.
  cancel_ = true;
  worker_.Stop();
}

void RemoteConfig::Reset() {
  cancel_ = true;
  // Stopped before the mutex is taken, since a running job may need that mutex to finish. cancel_
  // is lowered only at the end, once all state is cleared.
  worker_.Stop();
  std::lock_guard lock(mutex_);
  url_.clear();
  cache_ = ConfigCache{};
  utcNow_ = [] { return Time::UtcNow(); };
  limits_ = FetchLimits{};
  limits_.maxBytes = RemoteDocumentLimits{}.maxBytes;
  dependencyStatus_ = DependencyStatus::Available;
  defaults_.clear();
  active_.clear();
  fetched_.clear();
  fetchedWaiting_ = false;
  lastDocument_.reset();
  diskCacheRead_ = false;
  info_ = ConfigInfo{};
  cancel_ = false;
}

void RemoteConfig::set_url(std::string url) {
  std::lock_guard lock(mutex_);
  url_ = std::move(url);
}

std::string RemoteConfig::url() const {
  std::lock_guard lock(mutex_);
  return url_;
}

void RemoteConfig::set_cacheFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  cache_.set_folder(std::move(folder));
  // Lets the next fetch look in the new folder, but ReuseCache still skips the disk while a
  // document is held in memory.
  diskCacheRead_ = false;
}

void RemoteConfig::set_utcClock(std::function<double()> utcNow) {
  std::lock_guard lock(mutex_);
  utcNow_ = std::move(utcNow);
}

void RemoteConfig::set_fetchLimits(const FetchLimits& limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

void RemoteConfig::set_dependencyStatus(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  dependencyStatus_ = status;
}

void RemoteConfig::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  worker_.Post([this, done = std::move(done)] {
    DependencyStatus status;
    {
      std::lock_guard lock(mutex_);
      // Read when the job runs, so a status set while the job is queued is the one reported. The
      // lock is released before done, which may therefore call back into the client.
      status = dependencyStatus_;
    }
    if (done && !Cancelled()) done(status);
  });
}

void RemoteConfig::SetDefaults(const ConfigDefaults& defaults) {
  ConfigMap texts;
  for (auto& [key, value] : defaults) texts[key] = value.text();
  std::lock_guard lock(mutex_);
  // Replaces the whole set; keys missing from the new defaults are dropped, not merged.
  defaults_ = std::move(texts);
}

void RemoteConfig::SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> done) {
  worker_.Post([this, defaults = std::move(defaults), done = std::move(done)] {
    SetDefaults(defaults);
    if (done && !Cancelled()) done();
  });
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(const ConfigFetchResult&)> done) {
  std::function<double()> utcNow;
  {
    std::lock_guard lock(mutex_);
    utcNow = utcNow_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  double now = utcNow();
  // Zero, negative and NaN all become 0, and since no age is below 0 in ReuseCache, that forces a
  // real fetch.
  double expiration = cacheExpirationSeconds > 0.0 ? cacheExpirationSeconds : 0.0;
  worker_.Post([this, now, expiration, done = std::move(done)] {
    ConfigFetchResult result = FetchNow(now, expiration);
    if (done && !Cancelled()) done(result);
  });
}

void RemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
  worker_.Post([this, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (fetchedWaiting_) {
        // Compares the texts, so activating a refetched but identical document reports false, as
        // does a second activation with no fetch between.
        changed = fetched_ != active_;
        active_ = fetched_;
        fetchedWaiting_ = false;
      }
    }
    if (done && !Cancelled()) done(changed);
  });
}

// Runs on the worker with copies of the address and limits, so a setter called meanwhile affects
// only later fetches.
ConfigFetchResult RemoteConfig::FetchNow(double nowUtc, double expiration) {
  ConfigFetchResult result;
  std::string url;
  FetchLimits limits;
  {
    std::lock_guard lock(mutex_);
    url = url_;
    limits = limits_;
  }
  if (url.empty()) {
    Fail(result, "no remote configuration address is set");
    return result;
  }
  if (ReuseCache(nowUtc, expiration, url)) {
    result.ok = result.fromCache = true;
    return result;
  }
  limits.allowFile = true;  // the bundled document is a file
  // A pointer, not a copy, so raising cancel_ from another thread reaches the fetch in progress.
  limits.cancel = &cancel_;
  FetchResult fetched = Fetch(url, limits);
  if (!fetched.ok()) {
    Fail(result, "remote config fetch from " + url + " failed: " + fetched.error);
    return result;
  }
  std::string why;
  auto values = ParseRemoteDocument(fetched.body, &why);
  if (!values) {
    Fail(result, "remote config document from " + url + " refused: " + why);
    return result;
  }
  // Stamped with the time the fetch was asked for, so its age counts from then.
  CachedDocument document{url, nowUtc, std::move(*values)};
  ConfigCache cache;
  {
    std::lock_guard lock(mutex_);
    fetched_ = document.values;
    fetchedWaiting_ = true;
    info_ = ConfigInfo{LastFetchStatus::Success, nowUtc, ""};
    lastDocument_ = document;
    cache = cache_;
  }
  // The result is ignored on purpose: Save logs its own failure, and the values in memory are
  // still good.
  cache.Save(document);
  result.ok = true;
  return result;
}

bool RemoteConfig::ReuseCache(double nowUtc, double expiration, const std::string& url) {
  ConfigCache cache;
  bool readDisk;
  {
    std::lock_guard lock(mutex_);
    readDisk = !diskCacheRead_ && !lastDocument_;
    // Set before the load, so a missing or unusable file is not tried again at each fetch.
    diskCacheRead_ = true;
    cache = cache_;
  }
  std::optional<CachedDocument> fromDisk = readDisk ? cache.Load() : std::nullopt;
  std::lock_guard lock(mutex_);
  if (fromDisk) lastDocument_ = std::move(fromDisk);
  if (!lastDocument_ || lastDocument_->url != url) return false;
  double age = nowUtc - lastDocument_->fetchTimeUtc;
  // A clock set back makes the age negative; the cache cannot vouch for that.
  if (age < 0.0 || age >= expiration) return false;
  fetched_ = lastDocument_->values;
  // Marked as waiting even on reuse, so after a restart the values from disk can be activated.
  // info_ keeps the original fetch time.
  fetchedWaiting_ = true;
  info_ = ConfigInfo{LastFetchStatus::Success, lastDocument_->fetchTimeUtc, ""};
  return true;
}

// Takes the mutex itself, so call it without holding it. Values and the last fetch time stay as
// they were; a cancelled fetch is recorded but not logged.
void RemoteConfig::Fail(ConfigFetchResult& result, std::string error) {
  if (Cancelled()) error = "cancelled";
  else Log::Warning(error);
  result.ok = false;
  result.error = error;
  std::lock_guard lock(mutex_);
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastError = std::move(error);
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  // An active key wins even when its text is empty.
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  ConfigMap all = defaults_;
  // Merging into one map lists a key once when it has both a default and an active value.
  for (auto& [k, v] : active_) all[k] = v;
  std::vector<std::string> keys;
  for (auto& [k, v] : all) keys.push_back(k);
  return keys;
}

ConfigInfo RemoteConfig::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

}  // namespace busway
