#include "game/menus/preloading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/ui/ui.h"
#include "game/scenes/game_scenes.h"
#include "game/services/cs_utility.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"
#include "game/state/game_state.h"

namespace busway {
namespace {

class FirstRunTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ApplySettings();
  }
  // Also a fresh process for the next case of a table.
  void ApplySettings() {
    ResetGameState();
    const char* source = std::getenv("BUSWAY_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "tests run with BUSWAY_SOURCE_DIR set";
    std::string data = std::string(source) + "/data";
    Application::set_setting("assets", data);
    Application::set_setting("config", data + "/config.json");
    Application::set_setting("cache", cache.path());
    Application::set_persistentDataPath(folder.path());
  }
  void Launch() {
    RegisterGameScenes();
    SceneManager::LoadScene(kFirstRunScene);
    Frames(2);
  }
  static bool Active(const char* name) { return GameObject::Find(name) != nullptr; }
  void Click(const char* name) {
    std::string error = UiDriver::Click(name, [this](int n) { Frames(n); });
    EXPECT_EQ(error, "") << name;
  }
  testing::TempDir folder, cache;
};

TEST_F(FirstRunTest, FirstLaunchShowsTheNoticeUntilAcceptedThenStartsTheServices) {
  Launch();
  EXPECT_TRUE(Active("PrivacyNotice"));
  EXPECT_FALSE(Active("LoadingPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Privacy), 1) << "stored as soon as it shows";
  EXPECT_FALSE(Logged("SDK VERSION"));
  CSUtility* services = CSUtility::Instance();
  ASSERT_NE(services, nullptr);
  EXPECT_FALSE(services->AdsSDKInitialized);

  services->_Consent = false;  // so that the call below is seen to set it
  Click("PrivacyAccept");
  EXPECT_TRUE(Logged("SDK VERSION: 4.0"));
  EXPECT_TRUE(Active("LoadingPanel"));
  EXPECT_FALSE(Active("PrivacyNotice"));
  EXPECT_TRUE(services->_Consent);
  EXPECT_EQ(services->CurrentSimpleBannerSize, AdSize::Banner());
  EXPECT_EQ(services->CurrentSimpleBannerPosition, 2);
  EXPECT_FALSE(services->CurrentBannerTypeIsAdaptive);
}

TEST_F(FirstRunTest, LaterLaunchesGoStraightOnAndLeaveForTheMenu) {
  PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
  Launch();
  EXPECT_TRUE(Active("LoadingPanel"));
  EXPECT_FALSE(Active("PrivacyNotice"));
  EXPECT_EQ(LogCount("SDK VERSION: 4.0"), 1u);
  RunFor(3);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kMainMenuScene);
  CSUtility* services = CSUtility::Instance();
  ASSERT_NE(services, nullptr) << "the services object survives the scene change";
  EXPECT_TRUE(services->AdsSDKInitialized);
  EXPECT_EQ(FindObjectsOfType<CSUtility>().size(), 1u);
}

TEST_F(FirstRunTest, WithoutServicesTheLoadingPanelStillShows) {
  EmptyScene();
  PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
  GameObject* panel = GameObject::Create("LoadingPanel");
  panel->SetActive(false);
  GameObject* notice = GameObject::Create("PrivacyNotice");
  GameObject* holder = GameObject::Create("FirstRun");
  holder->SetActive(false);
  auto* firstRun = holder->AddComponent<preloading>();
  firstRun->loadingPanel = panel;
  firstRun->privacy = notice;
  holder->SetActive(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_FALSE(Logged("SDK VERSION"));

  firstRun->loadingPanel = nullptr;  // unwired fields are skipped, not dereferenced
  firstRun->privacy = nullptr;
  firstRun->yenoPressed();
}

TEST_F(FirstRunTest, ThePolicyAddressComesFromTheConfigurationFile) {
  struct PolicyCase {
    const char* config;  // null: the bundled file
    const char* opened;  // null: nothing opens
  };
  const PolicyCase cases[] = {
      {nullptr, "https://busway.example/privacy-policy"},
      {R"({"PrivacyPolicyLink": "https://example.org/policy"})", "https://example.org/policy"},
      {R"({"PrivacyPolicyLink": 7})", nullptr},
      {"{}", nullptr},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", nullptr},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "bundled");
    testing::ResetProcessState();
    Log::ClearSinks();
    Log::AddSink(log_);
    log_->Clear();
    ApplySettings();
    if (c.config) {
      std::ofstream(folder.File("config.json")) << c.config;
      Application::set_setting("config", folder.File("config.json"));
    }
    Launch();
    Click("PrivacyPolicy");
    if (c.opened) {
      ASSERT_EQ(Application::openedUrls().size(), 1u);
      EXPECT_EQ(Application::openedUrls()[0], c.opened);
    } else {
      EXPECT_TRUE(Application::openedUrls().empty());
      EXPECT_TRUE(Logged("no privacy-policy address is configured"));
    }
  }
}

}  // namespace
}  // namespace busway
