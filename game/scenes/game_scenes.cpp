#include "game/scenes/game_scenes.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/save_notice.h"

namespace busway {

void RegisterGameScenes() {
  SceneManager::Register(kFirstRunScene, std::string(kFirstRunSceneName), [](Scene&) {
    BuildFirstRunScene();
    SaveNotice::Create();
  });
  SceneManager::Register(kMainMenuScene, std::string(kMainMenuSceneName), [](Scene&) {
    BuildMainMenuScene();
    SaveNotice::Create();
  });
  SceneManager::Register(kGameplayScene, std::string(kGameplaySceneName), [](Scene&) {
    BuildGameplayScene();
    SaveNotice::Create();
  });
}

}  // namespace busway
