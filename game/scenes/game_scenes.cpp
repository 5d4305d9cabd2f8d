/*
 * Ties each scene's index and name to its builder; the lambdas drop the Scene argument, which the
 * builders do not take.
 */
#include "game/scenes/game_scenes.h"

#include <string>

#include "engine/core/scene.h"

namespace busway {

void RegisterGameScenes() {
  SceneManager::Register(kFirstRunScene, std::string(kFirstRunSceneName), [](Scene&) { BuildFirstRunScene(); });
  SceneManager::Register(kMainMenuScene, std::string(kMainMenuSceneName), [](Scene&) { BuildMainMenuScene(); });
  SceneManager::Register(kGameplayScene, std::string(kGameplaySceneName), [](Scene&) { BuildGameplayScene(); });
}

}  // namespace busway
