// The main menu as its scene builder lays it out: progress loaded at every
// start, the panel flow of modes and levels, level buttons that lock, number
// and start their level, the stored sound switch, the coin reward and the
// pages it opens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu_script.h"
#include "game/scenes/game_scenes.h"
#include "game/services/cs_utility.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ads.h"
#include "tests/support/contrast.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

using GC = GameConstants;

// Open fills the shared menu pointer, so a test sets up stored values and services first, opens
// the menu, then presses buttons by name or calls the menu directly. Results are read back from
// the scene's objects, the stored preferences, the game constants and the log.
class MainMenuTest : public testing::EngineTest {
 protected:
  // Tests that loop over cases call this again to begin a case from a clean state, so whatever a
  // case needs stored has to be written after it.
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    UseShippedData();
    // The ad network takes ownership of this presenter, which lets a test decide when an advert on
    // screen is watched to its end.
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    RegisterGameScenes();
  }

  // The menu through its first frame and its loading cover.
  void Open() {
    // The instance is read after two frames because the new scene's objects have to start before
    // there is a menu to find.
    SceneManager::LoadScene(kMainMenuScene);
    Frames(2);
    menu = MainMenuScript::instance.get();
    ASSERT_NE(menu, nullptr);
    RunFor(2.1);
  }
  // The driver gets a way to run frames, so game time passes during a press. Tests that must look
  // at the state before the next frame call the button's own Click instead. An empty text means
  // the press went through; otherwise it holds the reason.
  void Click(const std::string& name) {
    std::string error = UiDriver::Click(name, [this](int n) { Frames(n); });
    ASSERT_EQ(error, "") << "pressing " << name;
  }
  // Parents count too: an object that is switched on inside a hidden panel is not active here. A
  // null reference reads as inactive.
  static bool Active(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  // The lock is the button's second child. Its own switch is read, not its place in the hierarchy,
  // so the answer holds while the level panel is still closed.
  static bool LockShown(const Ref<GameObject>& button) { return button->transform()->GetChild(1)->gameObject()->activeSelf(); }
  static int LocksHidden(const std::vector<Ref<GameObject>>& buttons) {
    int hidden = 0;
    for (const auto& b : buttons) hidden += !LockShown(b);
    return hidden;
  }
  // Both audio sources are looked up through menu at each call, so they follow a reopened menu.
  AudioSource* ClickSource() const { return menu->SoundManager->GetComponent<AudioSource>(); }
  AudioSource* Music() const { return menu->MenuMusic->GetComponent<AudioSource>(); }

  // A services object with a rewarded video loaded, as the first-run scene leaves it.
  void StartServices() {
    auto* services = GameObject::Create("Services")->AddComponent<CSUtility>();
    services->GetValuesFromFirebase = false;
    services->UseTrippleIDs = false;
    services->EnableCrossPromo = false;
    services->EnableOpenAds = false;
    services->RewardedVideoIdLow = "rewarded";
    services->InterestitialIdLow = "inter";
    // Moves the last advert an hour into the past, so that a recent one does not stand in the way
    // of the next.
    services->lastAdShownTime -= 3600;
    services->initCSUtility(true, AdSize::Banner(), 2, false);
    // Tests call StartServices before Open, and Open loads a scene. Without this the services
    // object would be destroyed by that load.
    DontDestroyOnLoad(services->gameObject());
    RunFor(2);
    ASSERT_TRUE(services->isRewardedVideoAdAvailable());
  }
  // The reward is paid through callbacks after the advert ends, so a few frames run before the
  // caller checks the balance. An advert must already be on screen.
  void WatchAdvert() {
    ASSERT_TRUE(AdNetwork::Get().onScreen().has_value());
    AdNetwork::Get().screen().WatchToEnd();
    Frames(3);
  }

  // Not owned: it points into the loaded scene. It is null until Open and must not be used once
  // another scene has replaced the menu.
  MainMenuScript* menu = nullptr;
};

TEST_F(MainMenuTest, EachStartLoadsTheStoredProgressAndHidesTheLocksItOpens) {
  struct Case {
    int classic, pro, reverse;  // stored unlocked counts; 0 means absent
    int hiddenClassic, hiddenPro, hiddenReverse;
  } cases[] = {
      {0, 0, 0, 1, 1, 1},       // a fresh install: level 1 of each mode
      {4, 3, 45, 4, 3, 40},     // beyond the 40 buttons: every lock goes, the other lists still refresh
      {-3, 0, 40, 1, 1, 40},    // a damaged count keeps level 1 open
  };
  for (const Case& c : cases) {
    SetUp();  // a fresh process for each case
    for (auto [key, value] : {std::pair{PrefKeys::UnlockedLevel, c.classic}, {PrefKeys::UnlockedProLevel, c.pro},
                              {PrefKeys::UnlockedReverseLevel, c.reverse}}) {
      // A zero is skipped, so the key is really missing and not stored as 0.
      if (value != 0) PlayerPrefs::SetInt(key, value);
    }
    GC::UnlockedLevel = 9;  // what an earlier visit left in memory does not count
    // Stored as 0 so that the 1 expected below can come from nothing but the menu's opening.
    PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
    Open();
    SCOPED_TRACE(std::to_string(c.classic) + "/" + std::to_string(c.pro) + "/" + std::to_string(c.reverse));
    EXPECT_EQ(GC::UnlockedLevel, c.hiddenClassic);
    EXPECT_EQ(GC::UnlockedProLevel, c.hiddenPro);
    // Forty buttons are why a stored 45 in the second row ends with 40 hidden locks.
    EXPECT_EQ(menu->level.size(), 40u);
    EXPECT_EQ(LocksHidden(menu->level), c.hiddenClassic);
    EXPECT_EQ(LocksHidden(menu->proLevel), c.hiddenPro);
    EXPECT_EQ(LocksHidden(menu->ReverseLevel), c.hiddenReverse);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene, 0), 1) << "the next level entered plays its intro";
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(MainMenuTest, PanelsOpenAndCloseInTurnAndEveryLevelPanelsBackClosesIt) {
  Open();
  EXPECT_FALSE(Active(menu->loadingCanvas));
  Click("Play");
  EXPECT_FALSE(GC::GarageOn);
  EXPECT_FALSE(Active(menu->Mainmenu));
  EXPECT_TRUE(Active(menu->ModeSelec));
  // The panels are taken from the menu after Open, and the ids are the values each mode must leave
  // both in memory and in the store.
  struct Mode {
    const char* button;
    Ref<GameObject> panel;
    int id;
  } modes[] = {{"Classic", menu->ClassicLevels, 0}, {"Pro", menu->ProLevels, 1}, {"Reverse", menu->ReverseLevels, 2}};
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.button);
    Click(m.button);
    EXPECT_TRUE(Active(m.panel));
    EXPECT_FALSE(Active(menu->ModeSelec));
    EXPECT_FALSE(Active(menu->GarageCamera)) << "the garage is not drawn behind a level panel";
    EXPECT_EQ(GC::ModeID, m.id);
    // The default of -1 keeps a missing key from passing as Classic, whose id is 0.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ModeID, -1), m.id);
    // The three level panels use one name for their back button, so the press has to reach the one
    // in the open panel.
    Click("LevelsBack");
    EXPECT_FALSE(Active(m.panel));
    EXPECT_TRUE(Active(menu->GarageCamera));
    EXPECT_TRUE(Active(menu->ModeSelec));
  }
  Click("ModeBack");
  EXPECT_TRUE(GC::GarageOn);
  EXPECT_TRUE(Active(menu->Mainmenu));

  Click("Settings");
  EXPECT_FALSE(GC::GarageOn);
  Click("SettingsBack");
  EXPECT_FALSE(Active(menu->SettingBG));
  EXPECT_TRUE(GC::GarageOn);

  Click("Exit");
  EXPECT_TRUE(Active(menu->quitPanel));
  Click("QuitNo");
  EXPECT_FALSE(Active(menu->quitPanel));
  // No has closed the dialog, so it is opened again before Yes can be pressed.
  Click("Exit");
  Click("QuitYes");
  EXPECT_TRUE(Application::isQuitting());
}

// Every caption and note of the menu's panels and dialogs, shown or not,
// against the boxes and buttons it sits on.
TEST_F(MainMenuTest, EveryTextReadsAgainstWhatIsBehindIt) {
  Open();
  Click("Play");
  Click("Classic");  // numbers its buttons
  size_t checked = 0;
  // Passing true includes inactive children, which brings in the closed panels and dialogs.
  for (Text* text : menu->MainMenuCanvs->GetComponentsInChildren<Text>(true)) {
    std::optional<Color> behind = testing::Behind(text->gameObject());
    if (!behind || text->text().empty()) continue;  // over the garage's scene, or nothing to read
    EXPECT_GE(testing::Contrast(text->color(), *behind), 3.0)
        << text->gameObject()->name() << " \"" << text->text() << "\" on " << text->gameObject()->parent()->name();
    ++checked;
  }
  // Guards against a pass in which nearly all texts were skipped. Three modes of 40 buttons with
  // two texts each give the 240, and empty texts are not counted, so the limit sits lower.
  EXPECT_GT(checked, 150u) << "the level buttons alone have 240 texts";
}

TEST_F(MainMenuTest, LevelButtonsAreNumberedAndClickableUpToTheModesUnlockedCount) {
  PlayerPrefs::SetInt(PrefKeys::UnlockedProLevel, 3);
  Open();
  Click("Play");
  Click("Pro");
  Frames(1);  // the buttons start under the chosen mode
  std::string labels;
  int clickable = 0;
  for (const auto& b : menu->proLevel) {
    // A text that cannot be found becomes a question mark, so the comparison shows which button
    // lacked it.
    labels += UiDriver::TextOf(b->name()).value_or("?") + " ";
    clickable += b->GetComponent<Button>()->IsInteractable();
  }
  // Ten labels of two digits and a space make 30 characters.
  EXPECT_EQ(labels.substr(0, 30), "01 02 03 04 05 06 07 08 09 10 ");
  EXPECT_EQ(labels.substr(labels.size() - 3), "40 ");
  EXPECT_EQ(clickable, 3);
  EXPECT_NE(UiDriver::Click("Level04", [this](int n) { Frames(n); }), "") << "a locked level cannot be pressed";
}

TEST_F(MainMenuTest, LevelButtonsShowTheStarsKeptForTheirModeAndLevel) {
  // A star key is made of the mode's name and the level as two digits.
  PlayerPrefs::SetInt("Stars.Pro.02", 2);
  PlayerPrefs::SetInt("Stars.Pro.03", 9);  // damaged: reads as the most there is
  PlayerPrefs::SetInt("Stars.Classic.01", 1);
  PlayerPrefs::SetInt(PrefKeys::UnlockedProLevel, 3);
  Open();
  Click("Play");
  Click("Pro");
  Frames(1);
  // Levels count from 1 and the list from 0, so level 2 reads index 1. The star line is the
  // button's third child, and a line that is not shown is told apart from one with no stars in its
  // text.
  auto stars = [&](int level) -> std::string {
    Transform* line = menu->proLevel[static_cast<size_t>(level - 1)]->transform()->GetChild(2);
    return line->gameObject()->activeInHierarchy() ? line->gameObject()->GetComponent<Text>()->text() : "hidden";
  };
  EXPECT_EQ(stars(1), "hidden") << "Classic's star is not Pro's";
  EXPECT_EQ(stars(2), "\u2605\u2605");
  // The stored 9 is cut to three stars.
  EXPECT_EQ(stars(3), "\u2605\u2605\u2605");
  EXPECT_EQ(menu->proLevel[1]->transform()->GetChild(2)->gameObject()->name(), "Level02Stars");
}

// The store keeps a level's index from 0 while memory keeps its number from 1: pressing Level03 in
// Pro stores 2 and sets ProLevel to 3.
TEST_F(MainMenuTest, ALevelClickStoresTheSelectionOfItsModeAndLoadsTheLevelBehindTheCover) {
  struct Case {
    const char* mode;
    const char* button;
    std::string_view key;
    int storedIndex;
    int* number;
  } cases[] = {
      {"Classic", "Level01", PrefKeys::SelectedLevel, 0, &GC::Level},
      {"Pro", "Level03", PrefKeys::SelectedProLevel, 2, &GC::ProLevel},
      {"Reverse", "Level05", PrefKeys::SelectedReverseLevel, 4, &GC::ReverseLevel},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.mode);
    // Pro's third and Reverse's fifth level have to be unlocked before they can be pressed.
    // Classic's first is open without a stored count.
    PlayerPrefs::SetInt(PrefKeys::UnlockedProLevel, 3);
    PlayerPrefs::SetInt(PrefKeys::UnlockedReverseLevel, 5);
    Open();
    Click("Play");
    Click(c.mode);
    Frames(1);
    auto* button = GameObject::Find(c.button)->GetComponent<Button>();
    // Pressed directly so that no frame passes: the cover and the menu's objects are checked while
    // the menu still exists, and one frame later gameplay is the active scene.
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(Active(menu->loadingCanvas));
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.storedIndex);
    EXPECT_EQ(*c.number, c.storedIndex + 1);
    EXPECT_TRUE(Logged("Level selection click okay"));
    EXPECT_TRUE(Logged("start Level call after ad okay"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kGameplayScene);
  }
}

TEST_F(MainMenuTest, TheSoundSwitchIsStoredAndFollowedAtEveryEntry) {
  Open();
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_TRUE(menu->SoundON->activeSelf());
  // Opening the menu starts the music but must not sound a click.
  EXPECT_FALSE(ClickSource()->isPlaying());

  Click("Settings");
  Button* sound = GameObject::Find("Sound")->GetComponent<Button>();
  // Pressed without running frames, so the short click is still playing when it is checked.
  ASSERT_TRUE(sound->Click());
  EXPECT_TRUE(ClickSource()->isPlaying()) << "turning sound off still clicks";
  EXPECT_FALSE(GC::isSoundOn);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_TRUE(menu->SoundOff->activeSelf());
  EXPECT_FALSE(menu->SoundON->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MenuSoundOn, -1), 0);

  // A relaunch: the process starts with sound on, the store says off.
  GC::isSoundOn = true;
  // Opening again points menu at the new scene's objects, so the checks below do not read the
  // earlier menu.
  Open();
  EXPECT_FALSE(GC::isSoundOn);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_TRUE(menu->SoundOff->activeSelf());
  EXPECT_FALSE(menu->SoundON->activeSelf());

  Click("Settings");
  ASSERT_TRUE(GameObject::Find("Sound")->GetComponent<Button>()->Click());
  EXPECT_FALSE(ClickSource()->isPlaying()) << "turning sound on plays no click";
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MenuSoundOn, -1), 1);
}

TEST_F(MainMenuTest, AWatchedRewardAddsAHundredCoinsEvenAfterTheMenuHasGone) {
  StartServices();
  Open();
  EXPECT_EQ(UiDriver::TextOf("CoinsText"), "100") << "the display's first show starts the balance";
  Click("GetCoins");
  WatchAdvert();
  // The 100 starting coins and the 100 from the advert make 200; the second advert below brings
  // 300.
  EXPECT_EQ(PlayerPrefs::GetInt(GC::coins, 0), 200);
  EXPECT_EQ(UiDriver::TextOf("CoinsText"), "200");

  // The advert pays after the player left the menu.
  RunFor(2);  // the next video loads
  menu->getHundredCoins();
  // The scene changes while the advert is on screen, so the payment arrives without a menu. From
  // here the stored balance is checked, not the display.
  SceneManager::LoadScene(kGameplayScene);
  Frames(2);
  WatchAdvert();
  EXPECT_EQ(PlayerPrefs::GetInt(GC::coins, 0), 300);
}

TEST_F(MainMenuTest, PaidCoinsFlyToTheCounterAndPanelsRiseIntoPlace) {
  StartServices();
  Open();
  // Flying coins are counted by name among the children of the GetCoins button.
  auto coinsInFlight = [] {
    int n = 0;
    for (Transform* t : GameObject::Find("GetCoins")->GetComponentsInChildren<Transform>()) n += t->gameObject()->name() == "Coin";
    return n;
  };
  Click("GetCoins");
  EXPECT_EQ(coinsInFlight(), 0) << "nothing flies before the reward is paid";
  WatchAdvert();
  EXPECT_EQ(coinsInFlight(), 10);
  RunFor(2.0);
  EXPECT_EQ(coinsInFlight(), 0) << "each coin goes once it reaches the counter";

  Click("Play");
  auto* modes = menu->ModeSelec->GetComponent<RectTransform>();
  // Right after the press the panel is still below its resting place, which is at zero.
  EXPECT_LT(modes->anchoredPosition().y, 0.0f);
  Click("Classic");  // the controls are on the screen while it rises
  RunFor(0.3);
  EXPECT_EQ(menu->ClassicLevels->GetComponent<RectTransform>()->anchoredPosition(), Vector2::zero());
}

TEST_F(MainMenuTest, TheCoinBalanceStopsAtItsLargestValue) {
  StartServices();
  // The balance is 40 short of the largest value, so adding 100 would overflow by 60. It has to
  // stop at the limit instead of wrapping to a negative number.
  PlayerPrefs::SetInt(GC::coins, std::numeric_limits<int32_t>::max() - 40);
  Open();
  menu->getHundredCoins();
  WatchAdvert();
  EXPECT_EQ(PlayerPrefs::GetInt(GC::coins, 0), std::numeric_limits<int32_t>::max());
}

TEST_F(MainMenuTest, UnlockLevelsAsksForAnInterstitialOnlyWithSoundOn) {
  for (bool sound : {true, false}) {
    SetUp();
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Open();
    // Set after Open, because opening the menu replaces the sound switch with the stored one.
    GC::isSoundOn = sound;
    GC::GarageOn = true;
    // Stored after the menu has loaded its progress, so finding 6 in memory below shows that
    // unlockLevels reads the store again.
    PlayerPrefs::SetInt(PrefKeys::UnlockedLevel, 6);
    GameObject::Find("Play")->GetComponent<UnlockLevels>()->unlockLevels();
    // The second pass expects no call although the first logged one, which relies on SetUp
    // starting a fresh log.
    EXPECT_EQ(LogCount("InterstitialAd Called"), sound ? 1u : 0u);
    EXPECT_EQ(ClickSource()->isPlaying(), sound);
    EXPECT_FALSE(GC::GarageOn);
    EXPECT_EQ(GC::UnlockedLevel, 6);
  }
  EXPECT_TRUE(Logged("vslur ofTrue"));
}

TEST_F(MainMenuTest, LinksOpenTheConfiguredPagesWithTheirIdsEncoded) {
  testing::TempDir dir;
  // The id contains characters that would otherwise split the query into two parameters, and the
  // address is a number where a text is expected, which must be reported in the log.
  std::ofstream(dir.File("config.json")) << R"({"MainMenuScript": {"ApplicationId": "com.busway.game&x=1",
      "DeveloperId": "Busway Games", "PrivacyPolicyLink": "https://policy.example/a", "StoreAppAddress": 7}})";
  // Has to be set before Open, since the menu reads its configuration as it starts.
  Application::set_setting("config", dir.File("config.json"));
  Open();
  EXPECT_TRUE(Logged("member \"StoreAppAddress\" is not a text"));
  menu->RateUs();
  menu->MoregamesPressed();
  menu->PrivacyPolicy();
  menu->MoreGamesFun("https://more.example/");
  ASSERT_EQ(Application::openedUrls().size(), 4u);
  // Inside an id, & becomes %26, = becomes %3D and a space becomes %20. The two whole links
  // further down are opened unchanged.
  EXPECT_EQ(Application::openedUrls()[0], "https://play.busway.example/store/apps/details?id=com.busway.game%26x%3D1");
  EXPECT_EQ(Application::openedUrls()[1], "https://play.busway.example/store/apps/developer?id=Busway%20Games");
  EXPECT_EQ(Application::openedUrls()[2], "https://policy.example/a");
  EXPECT_EQ(Application::openedUrls()[3], "https://more.example/");
}

}  // namespace
}  // namespace busway

namespace busway {
namespace {

// The settings show the vsync the display driver gave, not only what was asked.
TEST_F(MainMenuTest, VSyncShowsWhatTheDriverGave) {
  Open();
  Click("Settings");
  struct Case {
    VSyncState reported;
    const char* shown;
  } cases[] = {{VSyncState::NotReported, "ON"},  // headless: the stored choice
               {VSyncState::NotAvailable, "not available"},
               {VSyncState::Off, "OFF"},
               {VSyncState::On, "ON"}};
  for (const Case& c : cases) {
    // The report comes while the settings are already open, and one frame is enough for the shown
    // value to follow it.
    Screen::ReportVSync(c.reported);
    Frames(1);
    EXPECT_EQ(UiDriver::TextOf("VSyncValue").value_or("absent"), c.shown);
  }
}

// Back from a mode's last level the menu opens on that mode's level panel.
TEST_F(MainMenuTest, ComingBackFromAModesLastLevelOpensItsLevelPanel) {
  // Both values are set before Open because they are used as the menu starts. No button is
  // pressed: Pro's panel must already be showing, and the flag must be cleared by then.
  GC::ModeID = kModePro;
  GC::ShowModeLevels = true;
  Open();
  EXPECT_TRUE(Active(menu->ProLevels));
  EXPECT_FALSE(Active(menu->Mainmenu));
  EXPECT_FALSE(GC::ShowModeLevels) << "only once";
}

}  // namespace
}  // namespace busway
