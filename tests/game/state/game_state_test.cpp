/*
 * Tests the state the game keeps outside any one scene: static constants, preference keys, the
 * event hub, singletons, loading covers and the scene roster. The constants are statics, so the
 * fixture resets them after the engine's own set-up and before each test body. Small components
 * declared next to the tests stand in for game objects, and scenes are registered with builder
 * functions and then loaded. A load takes effect in a later frame, so tests run at least one frame
 * before they look at the new scene.
 */
#include <gtest/gtest.h>

#include "game/scenes/game_scenes.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/loading_cover.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_loader.h"
#include "game/state/singleton.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class GameStateTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
  }
};

TEST_F(GameStateTest, ConstantsStartAtTheirInitialValuesAndReset) {
  EXPECT_EQ(GameConstants::UnlockedLevel, 1);
  EXPECT_EQ(GameConstants::ReverseLevel, 1);
  EXPECT_EQ(GameConstants::ModeID, 0);
  EXPECT_EQ(GameConstants::coins, "coins");
  EXPECT_TRUE(GameConstants::GarageOn);
  EXPECT_TRUE(GameConstants::isSoundOn);
  // Move two values off their defaults first; otherwise the checks after the reset would pass even
  // if ResetGameState did nothing.
  GameConstants::UnlockedLevel = 7;
  GameConstants::GarageOn = false;
  ResetGameState();
  EXPECT_EQ(GameConstants::UnlockedLevel, 1);
  EXPECT_TRUE(GameConstants::GarageOn);
}

TEST_F(GameStateTest, NearlyIdenticalKeysStayApart) {
  // Only these two keys are written. If two constants shared one string, a reverse or pro key
  // below would read 4 or 5 instead of the 0 of an unset key.
  PlayerPrefs::SetInt(PrefKeys::CurrentLevel, 4);
  PlayerPrefs::SetInt(PrefKeys::SelectedLevel, 5);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentReverseLevel), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentProLevel), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::SelectedReverseLevel));
  EXPECT_FALSE(PlayerPrefs::HasKey(GameConstants::CutScene)) << "\"cutScene\" is not \"CutScene\"";
  EXPECT_EQ(PrefKeys::RewardBike(3), "rewardbike3");
  // The second argument is what an unset key reads as, so this gives 1 where the calls above give
  // 0.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene, 1), 1);
}

struct PanelListener : Component {
  std::vector<bool> pauses;
  void OnEnable() override {
    EventsManager::onPauseEverything.Subscribe(EventsManager::OnPauseEverything::Bind<&PanelListener::Pause>(this));
  }
  void OnDisable() override {
    // Builds a second handler from the same method and object; removal works because the two
    // compare equal, not because the first was kept.
    EventsManager::onPauseEverything.Unsubscribe(EventsManager::OnPauseEverything::Bind<&PanelListener::Pause>(this));
  }
  void Pause(bool isPaused) { pauses.push_back(isPaused); }
};

TEST_F(GameStateTest, HubReachesOnlyEnabledSubscribers) {
  EventsManager::DoFireGearChangeEvent(2);  // nobody listens: nothing happens
  EmptyScene();
  auto* listener = GameObject::Create("L")->AddComponent<PanelListener>();
  EventsManager::DoFireGamePauseEverythingEvent(true);
  // Deactivating the object runs OnDisable, which unsubscribes, so the event with false is not
  // recorded and pauses stays at one entry.
  listener->gameObject()->SetActive(false);  // scene unloading
  EventsManager::DoFireGamePauseEverythingEvent(false);
  EXPECT_EQ(listener->pauses, std::vector<bool>{true});
  EXPECT_TRUE(EventsManager::onPauseEverything.empty());
}

struct Controller : Singleton<Controller> {
  // Tells instances apart: scene builders number theirs from 1.
  int id = 0;
};

TEST_F(GameStateTest, SingletonFindsTheSceneOneThenAFreshOneAfterReload) {
  int built = 0;
  // The builder runs on each load, so built is 1 for the first controller and 2 for the one after
  // the restart. It is captured by reference, so this scene must not be loaded once the test body
  // has ended.
  SceneManager::Register(2, "Gameplay", [&](Scene&) {
    GameObject::Create("GameplayController")->AddComponent<Controller>()->id = ++built;
  });
  SceneManager::LoadScene(2);
  Frames(1);
  Controller* first = Controller::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 1);
  SceneManager::LoadScene(2);  // Restart
  Frames(1);
  Controller* second = Controller::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 2) << "the reloaded scene's controller, not the destroyed one";
}

TEST_F(GameStateTest, SingletonCreatesASurvivingObjectWhenNoneExists) {
  EmptyScene();
  Controller* made = Controller::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "Controller (Singleton)");
  // Living in the persistent scene is what lets the object outlast scene loads; the next call must
  // return it again and not create a second one.
  EXPECT_EQ(made->gameObject()->scene(), &World::Get().persistentScene());
  EXPECT_EQ(Controller::Instance(), made);
}

struct CoverUser : Component {
  Ref<GameObject> cover;
  void Start() override { StartCoroutine(LoadingCover::Entry(cover)); }
  void Leave() {
    // The cover goes up before the coroutine starts, so it is visible for the whole wait before
    // scene 1 loads.
    cover->SetActive(true);
    StartCoroutine(LoadingCover::Exit(1, [] { GameConstants::GarageOn = true; }));
  }
};

TEST_F(GameStateTest, CoversWaitInRealTimeWhileTimeIsAlmostStopped) {
  SceneManager::Register(0, "Start", [](Scene&) {
    auto* cover = GameObject::Create("LoadingCanvas");
    // The cover is assigned after AddComponent returns, which relies on Start not running before
    // the first frame.
    GameObject::Create("User")->AddComponent<CoverUser>()->cover = cover;
  });
  SceneManager::Register(1, "Menu", [](Scene&) { GameObject::Create("Mainmenu"); });
  SceneManager::LoadScene(0);
  // At this scale a two-second wait in game time would take about two million real seconds. The
  // cover vanishing between 1.9 and 2.1 s therefore shows that the wait uses real time.
  Time::set_timeScale(1e-6);
  Frames(1);
  EXPECT_TRUE(GameObject::Find("LoadingCanvas"));
  RunFor(1.9);
  EXPECT_TRUE(GameObject::Find("LoadingCanvas"));
  RunFor(0.2);
  EXPECT_FALSE(GameObject::Find("LoadingCanvas"));

  // GarageOn starts out true, so it is cleared here to make the exit callback's effect visible.
  GameConstants::GarageOn = false;
  FindObjectOfType<CoverUser>()->Leave();
  EXPECT_TRUE(GameObject::Find("LoadingCanvas"));
  RunFor(1.4);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  RunFor(0.2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_TRUE(GameConstants::GarageOn);
}

TEST_F(GameStateTest, RosterAndFieldlessComponents) {
  RegisterGameScenes();
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  EmptyScene();
  auto* loader = GameObject::Create("Buttons")->AddComponent<SceneLoader>();
  loader->LoadScene(kMainMenuScene);
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), kMainMenuSceneName);
  GameObject::Create("Quit")->AddComponent<Exit>()->exit();
  Frames(1);
  EXPECT_FALSE(World::Get().running());
}

}  // namespace
}  // namespace busway
