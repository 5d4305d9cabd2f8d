#pragma once
// The remote-configuration client: defaults, fetch, activate and typed values.
//
//   CheckAndFixDependenciesAsync(done)  reports a DependencyStatus (Available on a desktop)
//   SetDefaults(map) / SetDefaultsAsync  the values every key has until a fetch is activated
//   FetchAsync(expiration, done)     reads the document at url(): file:// for the bundled
//                                    data, http(s) for a server. A document fetched less
//                                    than `expiration` seconds ago (kept in memory and in
//                                    the cache folder) is reused with no I/O
//   ActivateAsync(done)              fetched values become the active ones; done(changed)
//   GetValue(key)                    a ConfigValue: remote, else default, else static
//   info()                           last fetch status, time and error
//
// Completions run on the client's worker thread, in the order they were asked
// for: hop to the main thread before touching engine objects. Each call is
// BackgroundWork until its completion has returned. A failed fetch (transport
// error, a document that is not a flat object) is logged and changes nothing.
// Work still queued when the client is reset or destroyed is dropped unrun.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/net/fetch.h"
#include "sdk/remoteconfig/config_cache.h"
#include "sdk/remoteconfig/config_value.h"
#include "sdk/remoteconfig/default_value.h"
#include "sdk/remoteconfig/dependency_status.h"
#include "sdk/remoteconfig/remote_document.h"
#include "sdk/worker/worker_thread.h"

namespace busway {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

struct ConfigFetchResult {
  bool ok = false;
  bool fromCache = false;  // reused within the cache expiration, no I/O
  std::string error;
};

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  double fetchTimeUtc = 0.0;  // when the values last fetched were read from their source
  std::string lastError;
};

class RemoteConfig {
 public:
  static constexpr double kDefaultCacheExpiration = 12 * 3600.0;

  // The process's client; StaticState resets it between tests.
  static RemoteConfig& DefaultInstance();

  RemoteConfig();
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  void set_url(std::string url);
  std::string url() const;
  void set_cacheFolder(std::string folder);
  // Where "now" comes from; read on the calling thread when a fetch is asked
  // for. Default: the engine's UTC clock.
  void set_utcClock(std::function<double()> utcNow);
  void set_fetchLimits(const FetchLimits& limits);
  void set_dependencyStatus(DependencyStatus status);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  void SetDefaults(const ConfigDefaults& defaults);
  void SetDefaultsAsync(ConfigDefaults defaults, std::function<void()> done);
  void FetchAsync(double cacheExpirationSeconds, std::function<void(const ConfigFetchResult&)> done);
  void ActivateAsync(std::function<void(bool changed)> done);

  ConfigValue GetValue(std::string_view key) const;
  std::vector<std::string> Keys() const;
  ConfigInfo info() const;

  // Drops queued work, cancels a running fetch and forgets every setting and value.
  void Reset();

 private:
  ConfigFetchResult FetchNow(double nowUtc, double expiration);
  bool ReuseCache(double nowUtc, double expiration, const std::string& url);
  void Fail(ConfigFetchResult& result, std::string error);
  bool Cancelled() const { return cancel_.load(); }

  mutable std::mutex mutex_;
  std::string url_;
  ConfigCache cache_;
  std::function<double()> utcNow_;
  FetchLimits limits_;
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  ConfigMap defaults_, active_, fetched_;
  bool fetchedWaiting_ = false;  // fetched_ holds values not yet activated
  std::optional<CachedDocument> lastDocument_;
  bool diskCacheRead_ = false;
  ConfigInfo info_;

  std::atomic<bool> cancel_{false};
  WorkerThread worker_{"remote config"};  // last: joined before the fields it uses go away
};

}  // namespace busway
