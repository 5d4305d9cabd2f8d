#pragma once
// The real gameplay scene (scene 2, with the shipped content) and an empty
// main menu (scene 1), on a fresh engine for every test.

#include <cstdlib>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/parking_bay.h"
#include "game/gameplay/collision_handler.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

class GameplayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    const char* source = std::getenv("BUSWAY_SOURCE_DIR");
    Application::set_setting("assets", std::string(source ? source : ".") + "/data");
    SceneManager::Register(kMainMenuScene, "MainMenu", [](Scene&) { GameObject::Create("Mainmenu"); });
    SceneManager::Register(kGameplayScene, "Gameplay", [](Scene&) { BuildGameplayScene(); });
    PlayerPrefs::SetInt(PrefKeys::CutScene, 0);  // most tests drive at once; intro tests ask for it
  }

  // Loads the gameplay scene and runs its first frame.
  void Play() {
    SceneManager::LoadScene(kGameplayScene);
    Frames(2);
  }

  // Loads the gameplay scene and waits out its loading cover.
  void PlayPastCover() {
    Play();
    RunFor(2.1);
  }
  // Holds a key for `seconds` of real time, then lets it go.
  void HoldKey(KeyCode key, double seconds) {
    Input::state().FeedKey(key, true);
    RunFor(seconds);
    Input::state().FeedKey(key, false);
    Frames(1);
  }

  static int SceneIndex() { return SceneManager::GetActiveScene().buildIndex(); }

  static GameplayController& Controller() { return *GameplayController::Instance(); }
  static CollisionHandler& Handler() { return *FindObjectOfType<CollisionHandler>(); }
  static GameObject& Vehicle() { return *Controller().currentVehicle; }

  // Ends the level as its goal does: the finish line, or parking in the bay
  // a bay level ends in.
  void Finish() {
    if (GameObject* line = GameObject::FindWithTag("FinishLine")) {
      Handler().CheckSuccessTags(line);
    } else if (auto* bay = FindObjectOfType<ParkingBay>()) {
      Handler().OnParked(*bay);
    }
  }
  void Click(const std::string& name) {
    std::string error = UiDriver::Click(name, [this](int n) { Frames(n); });
    ASSERT_EQ(error, "") << "pressing " << name;
  }
};

}  // namespace busway::testing
