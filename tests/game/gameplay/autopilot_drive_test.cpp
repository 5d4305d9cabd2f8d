// Classic level 1 driven through the physics by the autopilot, as the
// classic_level1 script plays it. Kept apart: the content's headers and the
// game constants both name a GameMode.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/content/autopilot.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class AutopilotDriveTest : public testing::EngineTest {};

TEST_F(AutopilotDriveTest, LevelOneReachesTheFinishAndNextOpensLevelTwo) {
  ResetGameState();
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  Application::set_setting("assets", std::string(source ? source : ".") + "/data");
  SceneManager::Register(kGameplayScene, "Gameplay", [](Scene&) { BuildGameplayScene(); });
  PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
  SceneManager::LoadScene(kGameplayScene);
  Frames(2);
  RunFor(2.1);
  GameplayController& controller = *GameplayController::Instance();
  auto* pilot = controller.currentVehicle->AddComponent<Autopilot>();
  auto complete = [] { return GameObject::Find("CompleteText") != nullptr; };
  auto failed = [] { return GameObject::Find("FailText") != nullptr; };
  for (int i = 0; i < 60 * 300 && !complete() && !failed(); ++i) Frames(1);
  ASSERT_FALSE(pilot->planFailed()) << pilot->planError();
  ASSERT_TRUE(complete()) << "the finish was not reached";
  RunFor(4.1);  // the panel opens and slides in
  ASSERT_TRUE(GameObject::Find("LevelComplete"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::UnlockedLevel), 2);
  EXPECT_EQ(UiDriver::Click("Next", [this](int n) { Frames(n); }), "");
  RunFor(1.6);
  EXPECT_EQ(*UiDriver::TextOf("LevelLabel"), "Level.2");
  EXPECT_FALSE(GameObject::Find("LevelComplete"));
}

}  // namespace
}  // namespace busway
