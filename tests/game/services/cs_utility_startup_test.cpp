/*
 * Boots CSUtility through the shared fixture and follows it from the first scene (build index 0)
 * to the menu (index 1). A test writes the remote values first, then calls Boot, whose optional
 * callback changes the component's fields, and then moves the run on with RunFor or Frames.
 * Outcomes are read from the active scene, the log, the advert on screen and the sent analytics
 * events. The later tests shift lastAdShownTime or loadTime into the past instead of waiting, so
 * the thirty-second spacing and the advert's age can be tested in a few seconds.
 */
#include <gtest/gtest.h>

#include "game/services/fb_analytics.h"
#include "tests/game/services/services_fixture.h"

namespace busway {
namespace {

using testing::ServicesTest;

TEST_F(ServicesTest, StartUpAdvertLoadsThenTheMenuLoadsUnderItAndTheWaitIsStopped) {
  CSUtility* s = Boot();
  RunFor(1.5);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::AppOpen);
  EXPECT_TRUE(s->OpenAdBG->activeSelf());
  RunFor(8.0);
  // By now 9.5 s have passed, well beyond the roughly 7 s at which the timed wait logs this line
  // in the table below, so its absence shows the wait was really stopped.
  EXPECT_FALSE(Logged("Scene Switched after Waiting for Ad."));
  EXPECT_FALSE(s->OpenAdBG->activeSelf()) << "backdrop hidden after the dismissal";
  // The services object has to sit in the persistent scene, or it would go away with the first
  // scene.
  EXPECT_EQ(s->gameObject()->scene(), &World::Get().persistentScene());
}

// One way out of the first scene. A null tweak leaves the component as it is, and line is what the
// log must hold once the scene has changed.
struct LeaveCase {
  const char* name;
  std::function<void(CSUtility&)> tweak;
  const char* remote;
  bool allOpenAdsFail;
  double leftBy;      // the first scene is gone by then
  double stillAt;     // and still there at this time (0: not checked)
  const char* line;
};

TEST_F(ServicesTest, FirstSceneIsLeftByTheFirstRuleThatHolds) {
  const LeaveCase cases[] = {
      {"open ads off remotely", nullptr, R"({"SDKEnableOpenAds": false})", false, 0.5, 0,
       "Open Ads are disabled. Cannot Show."},
      {"every open ad fails", nullptr, "{}", true, 3.0, 0, "Tried 3 Open Ads None Available; Returning."},
      {"no remote fetch", [](CSUtility& u) { u.GetValuesFromFirebase = false; }, "{}", false, 7.2, 6.8,
       "Scene Switched after Waiting for Ad."},
      {"no remote fetch, game time stopped",
       [](CSUtility& u) {
         u.GetValuesFromFirebase = false;
         // The time bounds equal those of the row above, so the wait has to run on unscaled time;
         // counted in game time it would never end at scale 0.
         Time::set_timeScale(0.0);
       },
       "{}", false, 7.2, 6.8, "Scene Switched after Waiting for Ad."},
  };
  for (const LeaveCase& c : cases) {
    Restart();
    WriteRemote(c.remote);
    if (c.allOpenAdsFail) {
      for (const char* unit : {"busway-app-open-high", "busway-app-open-med", "busway-app-open-low"}) {
        // These overrides must be in place before Boot, because start-up requests the adverts
        // itself. One failure per unit accounts for the three tries named in the expected line.
        AdNetwork::Get().OverrideNextLoad(unit, LoadOutcome::NoFill);
      }
    }
    Boot(c.tweak);
    if (c.stillAt > 0) {
      RunFor(c.stillAt);
      EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0) << c.name;
    }
    // Both times count from the boot, so only the difference is left to run: 6.8 s and then 0.4 s
    // for the timed rows, or the full 0.5 s or 3.0 s where stillAt is 0.
    RunFor(c.leftBy - (c.stillAt > 0 ? c.stillAt : 0));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << c.name;
    EXPECT_TRUE(Logged(c.line)) << c.name;
    // Running on takes even the quickest row to 8.5 s, past the timed wait, so a second rule
    // firing late would have had its chance.
    RunFor(8.0);
    EXPECT_EQ(LogCount("Scene 'MainMenu'"), 0u) << c.name;
  }
}

TEST_F(ServicesTest, ForegroundShowsAnAdvertOnlyThirtySecondsAfterTheLastOne) {
  CSUtility* s = Boot();
  RunFor(8.0);  // start-up advert shown and dismissed; the next one loaded
  ASSERT_FALSE(AdNetwork::Get().onScreen());
  ASSERT_TRUE(s->Openad);
  AppStateEventNotifier::Notify(AppVisibility::Background);
  RunFor(1.0);
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  Frames(3);
  // Before the next line of this form the test changes just two inputs, the showing flag and the
  // time of the last advert; the second and third values differ as a result.
  EXPECT_TRUE(Logged("Cannot Show Open Ads on State Changed.True : False : True : True"));
  EXPECT_FALSE(AdNetwork::Get().onScreen());

  s->AdShowingAtTheMoment = true;  // back from an interstitial
  // One second past the limit, so spacing no longer blocks the advert and the showing flag alone
  // must hold it back.
  s->lastAdShownTime = Time::UtcNow() - 31;
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  RunFor(0.5);  // past the delay an advert would come up after
  EXPECT_TRUE(Logged("Cannot Show Open Ads on State Changed.True : True : False : True"));
  EXPECT_FALSE(AdNetwork::Get().onScreen());
  EXPECT_FALSE(s->OpenAdBG->activeSelf());

  // Nothing but the flag changes here, which proves that it was the cause of the previous refusal.
  s->AdShowingAtTheMoment = false;
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  RunFor(0.5);
  EXPECT_TRUE(Logged("Showing OpenAd on State Changed."));
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::AppOpen);
}

// An open panel holds the game at a time scale of 1e-6; the advert's backdrop
// must not cover the panel for what would be days of game time.
TEST_F(ServicesTest, AppOpenAdvertComesAndGoesUnderAPanelsNearlyStoppedTime) {
  CSUtility* s = Boot();
  RunFor(8.0);
  ASSERT_TRUE(s->Openad);
  // At this scale half a second of real time is half a microsecond of game time, so a delay
  // counted in game time would not finish within the runs below. The scale drops only after the
  // start-up advert has gone.
  Time::set_timeScale(1e-6);
  s->lastAdShownTime = Time::UtcNow() - 31;
  AppStateEventNotifier::Notify(AppVisibility::Background);
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  RunFor(0.5);
  ASSERT_TRUE(AdNetwork::Get().onScreen());
  EXPECT_EQ(AdNetwork::Get().onScreen()->kind, AdKind::AppOpen);
  RunFor(6.0);  // watched to its end
  EXPECT_FALSE(AdNetwork::Get().onScreen());
  EXPECT_FALSE(s->OpenAdBG->activeSelf()) << "the backdrop goes with the advert";
  EXPECT_FALSE(s->FullScreenAdUp());
}

TEST_F(ServicesTest, StaleOpenAdvertIsNotShown) {
  CSUtility* s = Boot();
  RunFor(8.0);
  ASSERT_TRUE(s->Openad);
  // Five hours old. The advert object is still held, as asserted above, so the refusal can only
  // come from its age.
  s->loadTime = Time::UtcNow() - 5 * 3600.0;
  s->showOpenAd();
  EXPECT_TRUE(Logged("Open Ad is not Available at the moment."));
}

TEST_F(ServicesTest, BannerComesBackAfterTheOpenAdvert) {
  CSUtility* s = Boot();
  s->initCSUtility(true, AdSize::Banner(), 1, false);
  RunFor(8.0);
  s->ShowBanner(AdSize::Banner(), 1, false);
  RunFor(1.0);
  s->lastAdShownTime = Time::UtcNow() - 31;
  AppStateEventNotifier::Notify(AppVisibility::Foreground);
  RunFor(1.0);
  ASSERT_TRUE(s->isShowingOpenAd);
  EXPECT_FALSE(s->SimplebannerView) << "taken down while the advert is up";
  RunFor(6.0);
  ASSERT_TRUE(s->SimplebannerView);
  // The banner is built again after the advert and must keep the requested position, where 1 means
  // Bottom.
  EXPECT_EQ(s->SimplebannerView->placement().anchor, AdPosition::Bottom);
}

// A remote document and the values expected after the fetch. Where an entry is refused or absent,
// the expected value is the editor's own: 30, 2 or true.
struct RemoteCase {
  const char* json;
  int32_t adTimerInter;
  int32_t crossPromoCount;
  bool enableCrossPromo;
};

TEST_F(ServicesTest, RemoteValuesOfTheWrongKindKeepTheEditorValues) {
  // Text that reads as a whole number counts ("45.0" gives 45), while 2.5, -5 and empty text are
  // refused. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; the twenty-digit number
  // does not fit 64 bits either. A cross-promo count of 0 is a real value and not a missing one.
  const RemoteCase cases[] = {
      {R"({"SDK_adTimerInter": 45, "SDKCrossPromoCount": 3, "SDKEnableCrossPromo": "no"})", 45, 3, false},
      {R"({"SDK_adTimerInter": -5, "SDKCrossPromoCount": "lots", "SDKEnableCrossPromo": "maybe"})", 30, 2, true},
      {R"({"SDK_adTimerInter": 99999999999999999999, "SDKCrossPromoCount": 4294967297})", 30, 2, true},
      {R"({"SDK_adTimerInter": "45.0", "SDKCrossPromoCount": 0, "SDKEnableCrossPromo": 0})", 45, 0, false},
      {R"({"SDK_adTimerInter": 2.5, "SDKCrossPromoCount": "", "SDKEnableCrossPromo": ""})", 30, 2, true},
  };
  for (const RemoteCase& c : cases) {
    Restart();
    WriteRemote(c.json);
    CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
    // Taken before the fetch completes. Completion moves the time back by the interval then in
    // force: 45 s in the first row, 30 s where the remote interval was refused.
    double before = s->lastAdShownTime;
    RunFor(1.0);
    EXPECT_TRUE(Logged("FirebaseFetchData:Complete:")) << c.json;
    EXPECT_EQ(s->adTimerInter, c.adTimerInter) << c.json;
    EXPECT_EQ(s->CrossPromoCount, c.crossPromoCount) << c.json;
    EXPECT_EQ(s->EnableCrossPromo, c.enableCrossPromo) << c.json;
    EXPECT_DOUBLE_EQ(s->lastAdShownTime, before - c.adTimerInter) << c.json;
  }
}

TEST_F(ServicesTest, FailedFetchKeepsEditorValuesAndReportsIt) {
  Application::set_setting("remote-config", "file://" + dir_.File("missing.json"));
  CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
  RunFor(1.0);
  EXPECT_EQ(s->adTimerInter, 30);
  EXPECT_TRUE(Analytics::DefaultInstance().WasSent("SDK_FetchTaskIsCanceledOrFaulted"));
  // A failed fetch must not keep the player in the first scene.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(ServicesTest, LogsOffWriteOneLineAndRemoteCanTurnThemOn) {
  WriteRemote(R"({"SDKEnableLogs": true})");
  CSUtility* s = Boot([](CSUtility& u) {
    u.EnableLogs = false;
    u.EnableOpenAds = false;
  });
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: All Logs are Disabled"));
  EXPECT_FALSE(Logged("Start Method Called."));
  // The caller's fallback comes back, not the editor's 30, because no defaults are registered yet.
  EXPECT_EQ(s->getRemoteLong("SDK_adTimerInter", 7), 7) << "before the defaults are in";
  s->log("later line");
  // This count has to come before the run below, since the fetched values turn logging on and more
  // lines follow.
  EXPECT_EQ(LogCount("CustomUtilitiesSettings: "), 1u);
  RunFor(1.0);
  EXPECT_TRUE(s->EnableLogs);
  EXPECT_TRUE(Logged("CustomUtilitiesSettings: FirebaseFetchData:Complete: EnableLogs:True"));
}

TEST_F(ServicesTest, AnalyticsWaitForTheDefaultsAndForwardThroughFbAnalytics) {
  CSUtility* s = Boot([](CSUtility& u) { u.EnableOpenAds = false; });
  // Sent too early, this event is dropped and not queued: the count of three and the last check
  // both rely on that.
  s->logSimpleEvent("Early_Event");
  EXPECT_TRUE(Logged("Firebase is not Ready to use for Analytics."));
  RunFor(0.5);
  auto* first = GameObject::Create("Analytics")->AddComponent<FbAnalytics>();
  GameObject* second = GameObject::Create("Analytics2");
  second->AddComponent<FbAnalytics>();
  Frames(1);
  EXPECT_EQ(FbAnalytics::Instance.get(), first);
  EXPECT_EQ(GameObject::Find("Analytics2"), nullptr) << "a second one removes its own object";
  first->LogEvent("Menu_Opened");
  std::string name = "level";
  // An empty value still sends the event, but without parameters and without the parameterized log
  // line; "3" in the next call travels as a text parameter.
  s->logParameterizedEvent("Level_End", &name, "");
  s->logParameterizedEvent("Level_Start", &name, "3");
  auto sent = Analytics::DefaultInstance().sentEvents();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].name, "Menu_Opened");
  EXPECT_TRUE(sent[1].parameters.empty());
  EXPECT_FALSE(Logged("FBEvent Loged Parameterized: Level_End"));
  ASSERT_EQ(sent[2].parameters.size(), 1u);
  EXPECT_EQ(sent[2].parameters[0].text(), "3");
  EXPECT_FALSE(Analytics::DefaultInstance().WasSent("Early_Event"));
}

}  // namespace
}  // namespace busway
