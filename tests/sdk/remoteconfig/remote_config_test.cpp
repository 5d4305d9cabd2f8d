/*
 * Drives RemoteConfig through its cycle of defaults, fetch, activation and reading, mostly against
 * a local HTTP server. A fetch only obtains a document; its values take the place of the defaults
 * once ActivateAsync has run, and the cache folder carries the document over to another client.
 * Completions arrive on a worker thread, so the helpers turn them into blocking waits. A
 * hand-moved clock ages the cache, and the server's request count tells a cached answer from a
 * real one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/main_thread.h"
#include "sdk/remoteconfig/config_cache.h"
#include "sdk/remoteconfig/remote_config.h"
#include "tests/sdk/net/local_server.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::LocalServer;
using testing::TempDir;

constexpr double kHour = 3600.0;

class RemoteConfigTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Runs on a thread of the server, hence the atomic counter and the lock shared with Serve.
    server.http().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      std::lock_guard lock(documentMutex);
      res.set_content(document, "application/json");
    });
    // For the test that destroys a client while its fetch is still under way.
    server.http().Get("/hang", [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
    Configure(config);
  }
  // Also applied to the extra clients a test creates: with the same address, cache folder and
  // clock, they stand for a later run of the same program.
  void Configure(RemoteConfig& c) {
    c.set_url(server.Url("/config"));
    c.set_cacheFolder(cache.path());
    c.set_utcClock([this] { return now.load(); });
  }
  // Changes what the next request gets; clients see nothing of it until they go to the server
  // again.
  void Serve(std::string text) {
    std::lock_guard lock(documentMutex);
    document = std::move(text);
  }
  // The callback refers to the local promise, so this must not return before the callback has run.
  // The result is copied into the promise, as the reference is only an argument of the callback.
  static ConfigFetchResult FetchAndWait(RemoteConfig& c, double expiration) {
    std::promise<ConfigFetchResult> done;
    c.FetchAsync(expiration, [&](const ConfigFetchResult& r) { done.set_value(r); });
    return Wait(done);
  }
  static bool ActivateAndWait(RemoteConfig& c) {
    std::promise<bool> done;
    c.ActivateAsync([&](bool changed) { done.set_value(changed); });
    return Wait(done);
  }
  // Running past 60 seconds records a failure but does not end the wait: get() goes on blocking
  // until the callback delivers its value.
  template <class T>
  static T Wait(std::promise<T>& done) {
    auto future = done.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return future.get();
  }

  LocalServer server;
  TempDir cache;
  std::atomic<int> requests{0};
  std::atomic<double> now{1767225600.0};
  std::mutex documentMutex;
  // SDK_CP_Data is a string that itself holds JSON, so a reader has to parse it a second time.
  std::string document = R"({"SDKEnableLogs": true, "SDK_adTimerInter": 45, "SDK_CP_Data": "{\"iconAdsdata\":[]}"})";
  // Declared last and so destroyed first: its worker is joined while the clock value and the
  // server it uses still exist.
  RemoteConfig config;
};

TEST_F(RemoteConfigTest, DependencyCheckAnswersOnTheWorker) {
  // The thread is asked inside the callback and handed over with the status, since the test body
  // itself runs elsewhere.
  std::promise<std::pair<DependencyStatus, bool>> done;
  config.CheckAndFixDependenciesAsync([&](DependencyStatus s) { done.set_value({s, MainThread::IsMainThread()}); });
  auto [status, onMain] = Wait(done);
  EXPECT_EQ(status, DependencyStatus::Available);
  EXPECT_FALSE(onMain) << "completions come on the worker; the caller hops to the main thread";
  config.set_dependencyStatus(DependencyStatus::UnavailableMissing);
  std::promise<DependencyStatus> again;
  config.CheckAndFixDependenciesAsync([&](DependencyStatus s) { again.set_value(s); });
  EXPECT_EQ(ToString(Wait(again)), "UnavailableMissing");
}

TEST_F(RemoteConfigTest, FetchedValuesReplaceDefaultsOnlyOnceActivated) {
  // Two of the defaults differ from the served document (false against true, 30 against 45) and
  // the third is missing from it, so each kind of source can be told apart.
  config.SetDefaults({{"SDKEnableLogs", false}, {"SDK_adTimerInter", 30}, {"SDKCrossPromoCount", 2}});
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 30);
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").source(), ValueSource::DefaultValue);

  // The cache folder is new and empty, so even with a 12 hour expiration this has to ask the
  // server.
  ConfigFetchResult fetched = FetchAndWait(config, 12 * kHour);
  ASSERT_TRUE(fetched.ok) << fetched.error;
  EXPECT_FALSE(fetched.fromCache);
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 30) << "a fetch alone changes nothing";
  EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(config.info().fetchTimeUtc, now.load());

  EXPECT_TRUE(ActivateAndWait(config));
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 45);
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").source(), ValueSource::RemoteValue);
  EXPECT_TRUE(config.GetValue("SDKEnableLogs").AsBool());
  EXPECT_EQ(nlohmann::json::parse(config.GetValue("SDK_CP_Data").AsString())["iconAdsdata"].size(), 0u);
  EXPECT_EQ(config.GetValue("SDKCrossPromoCount").source(), ValueSource::DefaultValue) << "not in the document";
  // A key with neither a default nor a fetched value still gives a value object, marked as static.
  EXPECT_EQ(config.GetValue("Nowhere").source(), ValueSource::StaticValue);
  EXPECT_FALSE(ActivateAndWait(config)) << "nothing new was fetched";
}

TEST_F(RemoteConfigTest, CacheIsReusedWithinTheExpirationEvenAfterARestart) {
  ASSERT_TRUE(FetchAndWait(config, 12 * kHour).ok);
  ASSERT_TRUE(ActivateAndWait(config));
  ASSERT_EQ(requests, 1);
  // From here the server offers 60, so a 45 read later can only have come from the cache.
  Serve(R"({"SDK_adTimerInter": 60})");

  // Eleven hours old against an expiration of twelve: still good, for this client and for the
  // restarted one.
  now = now + 11 * kHour;
  ConfigFetchResult again = FetchAndWait(config, 12 * kHour);
  EXPECT_TRUE(again.ok && again.fromCache);
  EXPECT_EQ(requests, 1);

  RemoteConfig restarted;  // a new run with the same cache folder
  Configure(restarted);
  ConfigFetchResult fromDisk = FetchAndWait(restarted, 12 * kHour);
  EXPECT_TRUE(fromDisk.ok && fromDisk.fromCache);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(ActivateAndWait(restarted));
  EXPECT_EQ(restarted.GetValue("SDK_adTimerInter").AsLong(), 45);

  now = now + 2 * kHour;  // 13 hours after the first fetch
  ConfigFetchResult expired = FetchAndWait(restarted, 12 * kHour);
  EXPECT_TRUE(expired.ok && !expired.fromCache);
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(ActivateAndWait(restarted));
  EXPECT_EQ(restarted.GetValue("SDK_adTimerInter").AsLong(), 60);

  // The copy fetched just above has an age of zero on this clock, and an expiration of 0 still
  // does not accept it.
  FetchAndWait(restarted, 0);
  EXPECT_EQ(requests, 3) << "no expiration: always to the server";
  RemoteConfig otherServer;
  Configure(otherServer);
  // The same handler answers, since the query is no part of the path. Only the address differs
  // from the one stored with the cache.
  otherServer.set_url(server.Url("/config?v=2"));
  EXPECT_FALSE(FetchAndWait(otherServer, 12 * kHour).fromCache) << "a cache from another address does not count";
}

// A cache the worker cannot use is set aside once: the launch goes on with the
// defaults (and the server), and the next launch does not meet it again.
TEST_F(RemoteConfigTest, AnUnusableCacheIsSetAsideAndTheServerAsked) {
  namespace fs = std::filesystem;
  const std::string file = cache.File(ConfigCache::kFileName);
  // The brackets balance, so this is well-formed JSON and its depth is the only ground for
  // refusing it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // One defect per case. 1e400 is beyond a double, whose largest value is about 1.8e308. The
  // object inside "values" makes exactly 3 levels, so it passes the depth limit and is refused for
  // its type. The last document has no fetchTime.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"url": "x", "fetchTime": 1, "values": )" + deep + "}", "nested deeper than 3 levels"},
      {R"({"url": "x", "fetchTime": 1, "values": {"a": 1e400}})", "values.a: number overflow"},
      {R"({"url": "x", "fetchTime": 1, "values": {"a": {"b": 1}}})", "holds a object"},
      {R"({"url": "x", "values": {}})", "not a cache document"},
  };
  for (auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    // Removes the file set aside by the case before, so that the count at the end is this case's
    // own.
    for (auto& e : fs::directory_iterator(cache.path())) fs::remove(e.path());
    std::ofstream(file) << text;
    RemoteConfig restarted;
    Configure(restarted);
    restarted.SetDefaults({{"SDK_adTimerInter", 30}});
    restarted.set_url("file://" + cache.File("no-server.json"));  // no server either: the defaults carry the run
    // Emptied just before the fetch, so the lines matched below belong to this case.
    log_->Clear();
    ConfigFetchResult r = FetchAndWait(restarted, 12 * kHour);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(restarted.GetValue("SDK_adTimerInter").AsLong(), 30);
    EXPECT_TRUE(Logged("is unusable (")) << "no line about the cache";
    EXPECT_TRUE(Logged(why));
    EXPECT_FALSE(fs::exists(file)) << "left in place, it fails every launch";
    size_t aside = 0;
    for (auto& e : fs::directory_iterator(cache.path())) aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, 1u);
  }
}

// A link planted at the cache's temporary name (or at the cache itself) must
// neither be written through nor become the cache.
TEST(ConfigCacheFile, LinksBesideOrAtTheCacheAreNeverWrittenThrough) {
  namespace fs = std::filesystem;
  TempDir outside, folder;
  ConfigCache cache;
  cache.set_folder(folder.path());
  CachedDocument document{"file:///x.json", 1767225600.0, {{"SDK_adsEnabled", "true"}}};
  // The first pass puts the link where a save writes its temporary file, the second where the
  // finished cache goes.
  for (const std::string& link : {cache.path() + ".tmp", cache.path()}) {
    SCOPED_TRACE(link);
    std::ofstream(outside.File("victim")) << "theirs";
    // Clears the cache saved by the first pass, since create_symlink fails when the name is taken.
    // On the first pass there is nothing to remove, which is no error.
    fs::remove(cache.path());
    fs::create_symlink(outside.File("victim"), link);
    ASSERT_TRUE(cache.Save(document));
    std::ifstream victim(outside.File("victim"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()), "theirs");
    EXPECT_FALSE(fs::is_symlink(cache.path()));
    auto loaded = cache.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->values, document.values);
    // symlink_status looks at the link itself; following it would answer for the target instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache.path() + ".tmp"))) << "the planted link goes at the next load";
  }
}

TEST_F(RemoteConfigTest, BadDocumentsFailTheFetchAndKeepTheValues) {
  config.SetDefaults({{"SDK_adTimerInter", 30}});
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // 2u << 20 is 2,097,152 characters, in a document that is otherwise valid, so only its size can
  // be refused.
  std::string huge = R"({"k": ")" + std::string(2u << 20, 'x') + R"("})";
  // The limit is one level lower than for the cache file, which wraps the values in an object of
  // its own. {"value": 45} inside the document makes 2 levels, so it passes the depth check and is
  // refused for its type.
  struct Case {
    std::string text, error;
  } cases[] = {
      {"not json", "not JSON"},
      {"[1, 2]", "not an object"},
      {R"("SDK_adTimerInter")", "not an object"},
      {R"({"SDK_adTimerInter": {"value": 45}})", "holds a object"},
      {R"({"SDK_adTimerInter": [45]})", "holds a array"},
      {R"({"SDK_adTimerInter": null})", "holds a null"},
      {deep, "nested deeper than 2 levels"},
      {huge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Serve(c.text);
    log_->Clear();
    // With an expiration of 0 each case reaches the server and gets the text just served.
    ConfigFetchResult r = FetchAndWait(config, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_TRUE(Logged("warning: " + r.error));
    // A failed fetch leaves nothing to activate, so the default of 30 stays.
    EXPECT_FALSE(ActivateAndWait(config));
    EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 30);
    EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Failure);
  }
  // The same client must recover after all those failures. The bad document that follows then
  // meets activated values instead of defaults.
  Serve(R"({"SDK_adTimerInter": 45})");
  ASSERT_TRUE(FetchAndWait(config, 0).ok);
  ASSERT_TRUE(ActivateAndWait(config));
  Serve(R"({"SDK_adTimerInter": {}})");
  EXPECT_FALSE(FetchAndWait(config, 0).ok);
  EXPECT_FALSE(ActivateAndWait(config));
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 45) << "a bad fetch keeps the values activated before";
}

TEST_F(RemoteConfigTest, ReadsTheBundledDocument) {
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  config.set_url(std::string("file://") + source + "/data/remote-config.json");
  ASSERT_TRUE(FetchAndWait(config, 0).ok) << config.info().lastError;
  ASSERT_TRUE(ActivateAndWait(config));
  EXPECT_EQ(config.GetValue("SDK_adTimerInter").AsLong(), 30);
  EXPECT_EQ(config.GetValue("SDKCrossPromoCount").AsLong(), 2);
  // Checks the source, not the value: a key missing from the shipped document would still read as
  // some fallback.
  for (const char* key : {"SDKEnableLogs", "SDKTestMode", "SDKUseTrippleIDs", "SDKDoubleBannerAds", "SDKEnableOpenAds",
                          "SDKMultipleOpenAds", "SDKEnableCrossPromo", "SDKEnableCrossPromoIcon",
                          "SDKEnableQualityControl"}) {
    EXPECT_EQ(config.GetValue(key).source(), ValueSource::RemoteValue) << key;
  }
  auto cp = nlohmann::json::parse(config.GetValue("SDK_CP_Data").AsString());
  ASSERT_TRUE(cp["iconAdsdata"].is_array() && cp["InterstatialAdsdata"].is_array());
  // Each record needs these three as strings, the id included; a number there fails the test.
  for (auto& record : cp["InterstatialAdsdata"]) {
    EXPECT_TRUE(record["package"].is_string() && record["ImageLink"].is_string() && record["id"].is_string());
  }
}

TEST_F(RemoteConfigTest, FailuresWithoutAnAddressOrServerAreReported) {
  // Gets a clock but no address and no cache folder, so the first fetch has nothing to turn to.
  RemoteConfig bare;
  bare.set_utcClock([this] { return now.load(); });
  ConfigFetchResult noUrl = FetchAndWait(bare, 0);
  EXPECT_FALSE(noUrl.ok);
  EXPECT_TRUE(Logged("no remote configuration address"));
  bare.set_url("ftp://127.0.0.1/config");
  EXPECT_NE(FetchAndWait(bare, 0).error.find("only http and https and file"), std::string::npos);
}

TEST_F(RemoteConfigTest, DestroyingDropsQueuedWorkAndCancelsTheFetch) {
  // Lives outside the inner block, so the callbacks' reference stays valid while the client is
  // destroyed and the count can be read afterwards.
  std::atomic<int> completions{0};
  {
    RemoteConfig client;
    Configure(client);
    client.set_url(server.Url("/hang"));
    client.FetchAsync(0, [&](const ConfigFetchResult&) { ++completions; });
    client.ActivateAsync([&](bool) { ++completions; });
    // Both count as outstanding: the fetch that hangs and the activation queued behind it.
    EXPECT_EQ(BackgroundWork::Outstanding(), 2);
  }  // the hanging fetch is cancelled, the queued activation dropped, the worker joined
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

}  // namespace
}  // namespace busway
