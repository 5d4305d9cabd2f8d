/*
 * Supplies advert tests with predictable network answers and a record of the events that follow.
 * SetUp replaces the network's configuration after the engine is ready; a test then gets an advert
 * from LoadNow, attaches Watch, shows it and compares the journal with an expected list. Events
 * are delivered on the network's thread while the test reads on its own, which is why the journal
 * locks on each access.
 */
#pragma once
// A fresh network per test, configured from a small JSON fixture, and a
// thread-safe journal of what the network's thread delivered.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

class Journal {
 public:
  void Note(std::string what) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(what));
    if (std::this_thread::get_id() == mainThread_) onMainThread_ = true;
  }
  // Returns a copy, so the caller can compare it while more events arrive.
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool sawMainThread() const {
    std::lock_guard lock(mutex_);
    return onMainThread_;
  }
  // Clears the entries only; the main-thread flag stays set, so sawMainThread answers for the
  // journal's whole life.
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  // Taken at construction, so a journal must be created on the main thread for sawMainThread to
  // mean anything.
  std::thread::id mainThread_ = std::this_thread::get_id();
  bool onMainThread_ = false;
};

class AdsTest : public EngineTest {
 protected:
  // A unit takes what it leaves out from "default": "coins" names no outcome and so fills. Units
  // not listed here fill after 1.0 s.
  static constexpr const char* kFixture = R"({
    "initialization": {"latency": 0.25, "adapters": {"fixture.Adapter": {"state": "ready", "description": "fixture"}}},
    "default": {"outcome": "fill", "latency": 1.0},
    "units": {
      "fast": {"outcome": "fill", "latency": 0.5},
      "empty": {"outcome": "nofill", "latency": 0.2},
      "flaky": {"outcome": "error", "latency": 0.2},
      "bad": {"outcome": "invalid", "latency": 0.2},
      "broken": {"outcome": "internal", "latency": 0.2},
      "coins": {"latency": 0.2, "reward": {"type": "coins", "amount": 25}, "valueMicros": 4200, "currency": "EUR"}
    }
  })";

  void SetUp() override {
    EngineTest::SetUp();
    net().Configure(AdNetworkConfig::Parse(kFixture, "fixture"));
  }
  AdNetwork& net() { return AdNetwork::Get(); }

  // Subscribes every event of a full-screen advert to the journal.
  void Watch(FullScreenAd& ad) {
    ad.onOpened.Add([this] { journal.Note("opened"); });
    ad.onImpression.Add([this] { journal.Note("impression"); });
    ad.onPaid.Add([this](const AdValue& v) { journal.Note("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); });
    ad.onClicked.Add([this] { journal.Note("clicked"); });
    ad.onFailedToShow.Add([this](const AdError& e) { journal.Note("failed " + std::to_string(e.code)); });
    ad.onClosed.Add([this] { journal.Note("closed"); });
  }

  // Runs 1.5 s, longer than the slowest latency in the fixture, and returns null if the load
  // failed. The slot is shared with the completion, so a late answer still writes to live memory.
  template <class Ad>
  std::shared_ptr<Ad> LoadNow(const std::string& unit) {
    auto slot = std::make_shared<std::shared_ptr<Ad>>();
    Ad::Load(unit, AdRequest{}, [slot](std::shared_ptr<Ad> ad, std::optional<AdError>) { *slot = ad; });
    RunFor(1.5);
    return *slot;
  }

  Journal journal;
};

}  // namespace busway::testing
