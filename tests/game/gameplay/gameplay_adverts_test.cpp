// The gameplay scene with the services object alive beside it, as a player
// reaches it from the first-run scene: the adverts around the panels, end to end.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/text.h"
#include "game/gameplay/results_board.h"
#include "game/menus/offer_dialog_builder.h"
#include "game/menus/rewarded_intersitial_handler.h"
#include "game/services/cs_utility.h"
#include "game/services/services_object.h"
#include "game/state/events_manager.h"
#include "sdk/ads/ads.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using GC = GameConstants;

class GameplayAdvertsTest : public testing::GameplayTest {
 protected:
  // Starts the services in the first-run scene and waits until the game is
  // in the menu with the first adverts loaded (and, with app-open adverts
  // on, the start-up one watched).
  CSUtility* StartServices(bool openAds) {
    const char* source = std::getenv("BUSWAY_SOURCE_DIR");
    std::string data = std::string(source ? source : ".") + "/data";
    Application::set_setting("config", data + "/config.json");
    // A fetched document is reused for hours: each start gets its own cache.
    Application::set_setting("cache", dir_.File("cache" + std::to_string(++starts_)));
    std::ofstream(dir_.File("remote.json")) << "{}";
    Application::set_setting("remote-config", "file://" + dir_.File("remote.json"));
    SceneManager::Register(kFirstRunScene, "FirstRun", [openAds](Scene&) {
      GameObject* object = BuildServicesObject();
      auto* services = object->GetComponent<CSUtility>();
      services->EnableOpenAds = openAds;
      services->rewardedInter = BuildRewardedOfferDialog(object);
    });
    SceneManager::LoadScene(kFirstRunScene);
    Frames(1);
    CSUtility* services = CSUtility::Instance();
    services->initCSUtility(true, AdSize::Banner(), 2, false);
    RunFor(8.0);
    EXPECT_EQ(SceneIndex(), kMainMenuScene);
    EXPECT_FALSE(AdNetwork::Get().onScreen());
    return services;
  }
  void FailLevel() {
    Controller().GameFail();
    RunFor(3.1);
    ASSERT_TRUE(Active("LevelFail"));
    RunFor(1.0);  // the panel slides in
  }
  static std::vector<BannerSnapshot> VisibleBanners() {
    std::vector<BannerSnapshot> out;
    for (auto& b : AdNetwork::Get().banners()) {
      if (b.visible) out.push_back(b);
    }
    return out;
  }
  testing::TempDir dir_;
  int starts_ = 0;
};

TEST_F(GameplayAdvertsTest, TheRewardedSkipOnTheFailPanelUnlocksTheNextLevelOnceEvenWhenTappedTwice) {
  CSUtility* services = StartServices(false);
  GC::UnlockedLevel = 3;
  GC::SelectedLevel = GC::CurrentLevel = 2;
  Play();
  RunFor(2.1);
  FailLevel();
  ASSERT_TRUE(Active("SkipFailedLevel"));
  Click("SkipFailedLevel");
  Click("SkipFailedLevel");
  RunFor(0.5);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::Rewarded);
  EXPECT_EQ(SceneIndex(), kGameplayScene) << "nothing before the video has paid out";

  RunFor(5.0);  // watched to its end
  EXPECT_EQ(SceneIndex(), kMainMenuScene);
  EXPECT_EQ(GC::CurrentLevel, 3);
  EXPECT_EQ(GC::UnlockedLevel, 4);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockedLevel, -1), 4);
  EXPECT_FALSE(services->AdShowingAtTheMoment);
  RunFor(6.0);
  EXPECT_EQ(GC::UnlockedLevel, 4) << "the second tap skips nothing more";
  EXPECT_FALSE(AdNetwork::Get().onScreen());
}

TEST_F(GameplayAdvertsTest, TheSceneStartsWithTheBottomBannerAndThePausePanelAddsTheRectangle) {
  StartServices(false);
  CSUtility::Instance()->showBigBanner(3);  // left over from the menu
  Play();
  RunFor(2.1);
  auto banners = VisibleBanners();
  ASSERT_EQ(banners.size(), 1u) << "the scene takes the rectangle down";
  EXPECT_EQ(banners[0].size, AdSize::Banner());
  EXPECT_EQ(banners[0].placement.anchor, AdPosition::Bottom);

  Click("Pause");
  RunFor(1.0);
  banners = VisibleBanners();
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[1].size, AdSize::MediumRectangle());
  EXPECT_EQ(banners[1].placement.anchor, AdPosition::TopRight);

  Click("Resume");
  RunFor(1.0);
  banners = VisibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].size, AdSize::Banner());
  EXPECT_EQ(banners[0].placement.anchor, AdPosition::Bottom);
}

TEST_F(GameplayAdvertsTest, AnOddLevelCompletedOffersGet2xCoinsTwoRealSecondsLaterAndDoublesTheCoinsEarned) {
  for (int selected : {0, 3}) {
    SCOPED_TRACE(selected);
    bool offered = selected % 2 == 1;
    SetUp();  // a fresh process for each case
    StartServices(false);
    PlayerPrefs::SetInt(GC::coins, 100);
    GC::SelectedLevel = GC::CurrentLevel = selected;
    GC::SelectedProLevel = 0;
    Play();
    RunFor(2.1);
    Finish();
    RunFor(3.1);
    ASSERT_TRUE(Active("LevelComplete"));
    int balance = PlayerPrefs::GetInt(GC::coins, -1);  // with what the finish paid
    int earned = balance - 100;
    ASSERT_GT(earned, 0);
    RunFor(1.8);
    EXPECT_FALSE(Active("RewardedOffer")) << "not before two seconds";
    RunFor(0.4);
    ASSERT_EQ(Active("RewardedOffer"), offered);
    if (!offered) continue;
    EXPECT_EQ(Named("OfferText")->GetComponent<Text>()->text(), "GET 2X COINS");
    Click("OfferYes");
    RunFor(0.5);
    ASSERT_TRUE(AdNetwork::Get().onScreen());
    EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::RewardedInterstitial);
    RunFor(6.0);
    EXPECT_FALSE(AdNetwork::Get().onScreen());
    EXPECT_EQ(PlayerPrefs::GetInt(GC::coins, -1), balance + earned) << "the drive's coins once more";
    EXPECT_EQ(UiDriver::TextOf("CoinsEarned").value_or(""), "+" + std::to_string(2 * earned) + " coins");
    FindObjectOfType<ResultsBoard>()->PayAgain();  // asked again for the same drive
    EXPECT_EQ(PlayerPrefs::GetInt(GC::coins, -1), balance + earned) << "doubled once, not again";
  }
}

// The pause panel holds the game at a time scale of 1e-6. Coming back from
// the background shows the app-open advert over it; when that is gone the
// player must still reach Resume.
TEST_F(GameplayAdvertsTest, TheAppOpenAdvertOverThePausePanelGoesAndResumeStillWorks) {
  CSUtility* services = StartServices(true);
  Play();
  RunFor(2.1);
  Click("Pause");
  ASSERT_LT(Time::timeScale(), 1e-3);
  AppStateEventNotifier::Notify(AppVisibility::Background);
  RunFor(31.0);
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  RunFor(0.5);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::AppOpen);
  RunFor(6.0);  // watched to its end
  EXPECT_FALSE(services->OpenAdBG->activeSelf());
  Click("Resume");
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
}

}  // namespace
}  // namespace busway
