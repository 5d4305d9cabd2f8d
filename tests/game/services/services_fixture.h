#pragma once
// A first-run scene with the services object built as the game builds it,
// the bundled configuration and ad network, and remote values from a file
// each test writes.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "game/services/cs_utility.h"
#include "game/services/services_object.h"
#include "sdk/analytics/analytics.h"
#include "tests/support/fresh_process.h"
#include "game/state/game_state.h"

namespace busway::testing {

class ServicesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    const char* source = std::getenv("BUSWAY_SOURCE_DIR");
    source_ = source ? source : ".";
    ApplySettings();
    WriteRemote("{}");
  }

  // A fresh process for the next case of a table; the launch settings live in
  // the world, so they are set again.
  void Restart() {
    ResetProcessState();
    Log::ClearSinks();
    Log::AddSink(log_);
    log_->Clear();
    ApplySettings();
  }

  void ApplySettings() {
    Application::set_setting("assets", source_ + "/data");
    Application::set_setting("config", source_ + "/data/config.json");
    // A fetched document is reused for hours: each run gets its own cache.
    Application::set_setting("cache", dir_.File("cache" + std::to_string(++runs_)));
    Application::set_setting("remote-config", "file://" + dir_.File("remote.json"));
  }

  void WriteRemote(const std::string& json) { std::ofstream(dir_.File("remote.json")) << json; }

  // Builds scene 0 with the services object; `tweak` sets editor values before
  // the first frame, as the scene editor would.
  CSUtility* Boot(std::function<void(CSUtility&)> tweak = {}) {
    SceneManager::Register(0, "FirstRun", [tweak](Scene&) {
      auto* services = BuildServicesObject()->GetComponent<CSUtility>();
      if (tweak) tweak(*services);
    });
    SceneManager::Register(1, "MainMenu", [](Scene&) {});
    SceneManager::LoadScene(0);
    Frames(1);
    return CSUtility::Instance();
  }

  // Services with app-open adverts off (the first scene is left at once) and
  // the advertising network started and its first adverts loaded.
  CSUtility* BootWithAds(std::function<void(CSUtility&)> tweak = {}) {
    CSUtility* s = Boot([tweak](CSUtility& u) {
      u.EnableOpenAds = false;
      if (tweak) tweak(u);
    });
    s->initCSUtility(true, AdSize::Banner(), 2, false);
    RunFor(5.0);
    return s;
  }

  std::vector<std::string> Loads(AdKind kind) const {
    std::vector<std::string> units;
    for (const LoadRecord& r : AdNetwork::Get().loadHistory()) {
      if (r.kind == kind) units.push_back(r.unitId);
    }
    return units;
  }

  std::string source_;
  int runs_ = 0;
  TempDir dir_;
};

}  // namespace busway::testing
