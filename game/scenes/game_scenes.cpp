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
    // The bottom holds the driving controls and the dashboard figures; below
    // the top rows and the controls hint there is only the road.
    SaveNotice::Create({0.5f, 1.0f}, {0.0f, -350.0f});
  });
}

}  // namespace busway
