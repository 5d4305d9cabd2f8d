// A shipped level with a bend, driven through the physics by the autopilot:
// the dressing reacts to the vehicle as it passes. Kept apart from the game
// constants' headers, which name a GameMode of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "game/content/autopilot.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/presentation/camera_pos.h"
#include "game/scenes/game_scenes.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class DressingDriveTest : public testing::EngineTest {};

TEST_F(DressingDriveTest, TheVehicleHidesArrowsSeesThroughTheBuildingAndCrossesTheRamp) {
  ResetGameState();
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  Application::set_setting("assets", std::string(source ? source : ".") + "/data");
  SceneManager::Register(kGameplayScene, "Gameplay", [](Scene&) { BuildGameplayScene(); });
  PlayerPrefs::SetInt(PrefKeys::CutScene, 0);
  PlayerPrefs::SetInt(PrefKeys::SelectedLevel, 4);  // level 5: a right turn after the first straight
  SceneManager::LoadScene(kGameplayScene);
  Frames(2);
  RunFor(2.1);
  GameObject* arrow = GameObject::Find("Arrow01");
  GameObject* building = GameObject::Find("Building01");
  ASSERT_TRUE(arrow && building);
  auto* look = building->GetComponent<MeshRenderer>();
  Vector3 arrowAt = arrow->transform()->position();
  GameObject* vehicle = GameplayController::Instance()->currentVehicle.get();
  vehicle->AddComponent<Autopilot>();

  float lowestAlpha = 1.0f, gapAtHiding = -1.0f;
  auto complete = [] { return GameObject::Find("CompleteText") != nullptr; };
  for (int i = 0; i < 60 * 120 && !complete(); ++i) {
    bool shown = arrow->activeSelf();
    Frames(1);
    if (shown && !arrow->activeSelf()) {
      Vector3 d = arrowAt - vehicle->transform()->position();
      gapAtHiding = std::sqrt(d.x * d.x + d.z * d.z);
    }
    lowestAlpha = std::min(lowestAlpha, look->sharedMaterial()->color().a);
  }
  ASSERT_TRUE(complete());
  EXPECT_TRUE(Logged("Arrows Hidden"));
  // From the middle of an 11 m bus: its front was still metres short of the arrow.
  EXPECT_GT(gapAtHiding, 5.5f + 4.0f) << "the arrow went before the vehicle drove through it";
  EXPECT_FLOAT_EQ(lowestAlpha, 0.35f);
  EXPECT_FLOAT_EQ(look->sharedMaterial()->color().a, 1.0f) << "solid again once the vehicle is out";
  EXPECT_TRUE(CameraPos::rampEnter);
  EXPECT_TRUE(CameraPos::rampExit);
}

}  // namespace
}  // namespace busway
