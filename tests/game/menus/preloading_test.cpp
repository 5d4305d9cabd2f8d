/*
 * Plays the first-run scene from the privacy notice through the consent question to the start of
 * the services and the change to the main menu. The stored Privacy and ConsentAccepted values
 * decide which questions are skipped, so tests of later launches write them before the scene
 * loads. No CSUtility exists until there is a consent answer, and its absence is how the tests see
 * that the scene is still waiting. Time passes only through Frames and RunFor, so long waits cost
 * no real delay.
 */
#include "game/menus/preloading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui.h"
#include "game/scenes/game_scenes.h"
#include "game/services/cs_utility.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"
#include "game/state/game_state.h"

namespace busway {
namespace {

// Runs against the bundled data but keeps cache and saved data in temporary folders. Those folders
// live as long as the fixture, so the cases of one table share them, and ResetGameState and the
// base set-up are what separate one case from the next.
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
    // The bundled configuration is the default; a test that wants another one must set it after
    // this call and before Launch.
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

TEST_F(FirstRunTest, FirstLaunchWaitsForTheNoticeAndTheConsentAsLongAsThePlayerTakes) {
  Launch();
  EXPECT_TRUE(Active("PrivacyNotice"));
  EXPECT_FALSE(Active("LoadingPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Privacy), 1) << "stored as soon as it shows";
  // Half a minute without an answer, far longer than the three seconds in which the scene leaves
  // once the services run, shows that no timer passes the notice.
  RunFor(30);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kFirstRunScene);
  EXPECT_TRUE(Active("PrivacyNotice"));
  EXPECT_EQ(CSUtility::Instance(), nullptr) << "no services, so no advert and no scene change";
  EXPECT_FALSE(Logged("SDK VERSION"));

  Click("PrivacyAccept");
  EXPECT_FALSE(Active("PrivacyNotice"));
  EXPECT_TRUE(Active("LoadingPanel"));
  EXPECT_TRUE(Active("ConsentDialog")) << "the consent question comes next";
  RunFor(30);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kFirstRunScene);
  EXPECT_EQ(CSUtility::Instance(), nullptr);

  Click("ConsentYes");
  EXPECT_FALSE(Active("ConsentDialog"));
  CSUtility* services = CSUtility::Instance();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(LogCount("SDK VERSION: 4.0"), 1u);
  EXPECT_TRUE(services->_Consent);
  EXPECT_EQ(services->CurrentSimpleBannerSize, AdSize::Banner());
  EXPECT_EQ(services->CurrentSimpleBannerPosition, 2);
  EXPECT_FALSE(services->CurrentBannerTypeIsAdaptive);
  EXPECT_TRUE(Logged("ShowBanner Called"));
  // The change of scene comes some time after the services start, so it is waited for and not
  // expected at once.
  RunFor(3);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kMainMenuScene);
  EXPECT_TRUE(Logged("banner load of busway-banner-high")) << "the banner Yes asked for, once the network was up";
}

TEST_F(FirstRunTest, TheAnswerIsStoredAndReachesTheServicesStartedAfterIt) {
  struct Case {
    // No is stored as 2, which keeps a refusal apart from a key that was never written; a later
    // launch asks again only in the second situation.
    const char* button;
    int stored;
    bool consent;
    bool banner;
  } cases[] = {{"ConsentYes", 1, true, true}, {"ConsentNo", 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // GoogleTest also calls SetUp before the test body and TearDown after it, so with the calls in
    // this loop both must bear being repeated.
    SetUp();
    Launch();
    Click("PrivacyAccept");
    Click(c.button);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentAccepted), c.stored);
    EXPECT_EQ(OzmetAdsManager::m_consent, c.consent);
    CSUtility* services = CSUtility::Instance();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->_Consent, c.consent);
    // Only Yes asks for a banner, so the log line has to be missing after No.
    EXPECT_EQ(Logged("ShowBanner Called"), c.banner);
    RunFor(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kMainMenuScene);
    TearDown();
  }
}

TEST_F(FirstRunTest, ALaterLaunchStillAsksAnUnansweredConsentBeforeStarting) {
  // The notice counts as seen but ConsentAccepted is left unwritten, as when the player quit
  // between the two questions.
  PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
  Launch();
  EXPECT_FALSE(Active("PrivacyNotice"));
  EXPECT_TRUE(Active("LoadingPanel"));
  EXPECT_TRUE(Active("ConsentDialog"));
  RunFor(30);
  EXPECT_EQ(CSUtility::Instance(), nullptr);
  Click("ConsentNo");
  ASSERT_NE(CSUtility::Instance(), nullptr);
  EXPECT_FALSE(CSUtility::Instance()->_Consent);
  RunFor(3);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kMainMenuScene);
}

TEST_F(FirstRunTest, LaterLaunchesGoStraightOnWithTheStoredAnswerAndLeaveForTheMenu) {
  for (int stored : {1, 2}) {
    SCOPED_TRACE(stored);
    SetUp();
    PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
    PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, stored);
    RegisterGameScenes();
    SceneManager::LoadScene(kFirstRunScene);
    // One frame and not the two of Launch, since the services must already be running after the
    // first.
    Frames(1);
    EXPECT_EQ(LogCount("SDK VERSION: 4.0"), 1u) << "started in the scene's first frame";
    EXPECT_TRUE(Active("LoadingPanel"));
    EXPECT_FALSE(Active("PrivacyNotice"));
    EXPECT_FALSE(Active("ConsentDialog"));
    CSUtility* services = CSUtility::Instance();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->_Consent, stored == 1);
    EXPECT_FALSE(Logged("ShowBanner Called")) << "only a fresh yes asks for a banner";
    RunFor(3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kMainMenuScene);
    ASSERT_NE(CSUtility::Instance(), nullptr) << "the services object survives the scene change";
    EXPECT_TRUE(CSUtility::Instance()->AdsSDKInitialized);
    // Exactly one after the scene change: the object was carried over, and the menu added no
    // second one.
    EXPECT_EQ(FindObjectsOfType<CSUtility>().size(), 1u);
    TearDown();
  }
}

TEST_F(FirstRunTest, TheKeyboardAlonePassesBothDialogs) {
  Launch();
  FocusNavigator* keys = FocusNavigator::Active();
  ASSERT_NE(keys, nullptr);
  ASSERT_TRUE(keys->Press()) << "Return on the notice accepts it";
  Frames(1);
  EXPECT_FALSE(Active("PrivacyNotice"));
  // The dialog that took the focus has gone; Step(0) is enough to give the next one a focused
  // control.
  keys->Step(0);
  ASSERT_NE(keys->focused(), nullptr);
  EXPECT_EQ(keys->focused()->name(), "ConsentNo") << "no answer is suggested: the first control in reading order";
  // One move to the right leads from No to Yes, so accepting takes a deliberate step.
  ASSERT_TRUE(keys->Move({1, 0}));
  EXPECT_EQ(keys->focused()->name(), "ConsentYes");
  ASSERT_TRUE(keys->Press());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentAccepted), 1);
  EXPECT_NE(CSUtility::Instance(), nullptr);
}

// WCAG's contrast ratio of two colours, 1 (none) to 21.
double Contrast(Color a, Color b) {
  // Undoes the sRGB curve of each channel, which is a straight line near black, and then weighs
  // the channels by how bright they look, green most.
  auto luminance = [](Color c) {
    auto lin = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
  // black from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(FirstRunTest, EveryTextOfTheFirstRunDialogsReadsAgainstWhatIsBehindIt) {
  Launch();
  size_t checked = 0;
  for (const char* dialog : {"PrivacyNotice", "ConsentDialog"}) {
    // Both dialogs are found without a press, as the consent question is already active while the
    // notice waits.
    GameObject* root = GameObject::Find(dialog);
    ASSERT_NE(root, nullptr);
    for (Text* text : root->GetComponentsInChildren<Text>(true)) {
      // Climbs to the nearest ancestor with an Image and takes that Image's colour as the
      // background.
      GameObject* behind = text->gameObject()->parent();
      while (behind && !behind->GetComponent<Image>()) behind = behind->parent();
      ASSERT_NE(behind, nullptr);
      EXPECT_GE(Contrast(text->color(), behind->GetComponent<Image>()->color()), 3.0)
          << text->gameObject()->name() << " on " << behind->name();
      ++checked;
    }
  }
  // Keeps the test from passing when the loops find few texts or none.
  EXPECT_GE(checked, 8u);
}

TEST_F(FirstRunTest, WithoutServicesTheLoadingPanelStillShows) {
  EmptyScene();
  PlayerPrefs::SetInt(PrefKeys::Privacy, 1);
  GameObject* panel = GameObject::Create("LoadingPanel");
  panel->SetActive(false);
  GameObject* notice = GameObject::Create("PrivacyNotice");
  GameObject* holder = GameObject::Create("FirstRun");
  // The holder stays inactive while its fields are wired, because adding the component to an
  // active object would start it with empty ones. Activating it below runs the start, and the
  // panel and notice are read without a frame in between.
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
  // Besides the bundled file and a valid address, the cases cover a value that is not a text, a
  // missing member and a file that is no object but deeply nested lists. The last three must open
  // nothing and log why.
  const PolicyCase cases[] = {
      {nullptr, "https://busway.example/privacy-policy"},
      {R"({"PrivacyPolicyLink": "https://example.org/policy"})", "https://example.org/policy"},
      {R"({"PrivacyPolicyLink": 7})", nullptr},
      {"{}", nullptr},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", nullptr},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.config ? c.config : "bundled");
    // Resets the process by hand for each case. The log is attached again after the sinks are
    // cleared, and emptied, so a message from one case cannot satisfy the next.
    testing::ResetProcessState();
    Log::ClearSinks();
    Log::AddSink(log_);
    log_->Clear();
    ApplySettings();
    if (c.config) {
      // Comes after ApplySettings, which points "config" back at the bundled file.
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

TEST_F(FirstRunTest, ThePolicyAndTheTermsOpenInTheBrowser) {
  Launch();
  Click("PrivacyPolicy");
  Click("PrivacyAccept");
  Click("ConsentPrivacy");
  Click("ConsentTerms");
  const auto& urls = Application::openedUrls();
  // Addresses are kept in the order of the presses. Accepting the notice opens nothing, so four
  // presses give three entries.
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_EQ(urls[0], "https://busway.example/privacy-policy");
  EXPECT_EQ(urls[1], urls[0]) << "both dialogs link the same policy";
  EXPECT_EQ(urls[2], "https://busway.example/terms");
  EXPECT_TRUE(Active("ConsentDialog")) << "reading the links answers nothing";
}

}  // namespace
}  // namespace busway
