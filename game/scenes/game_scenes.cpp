#include "game/scenes/game_scenes.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/save_notice.h"
#include "game/state/advert_setting.h"

namespace busway {

namespace {
// Every scene follows the stored switches that change what the services get:
// a script's set-pref, or a relaunch, is followed from the next scene on.
void FollowStoredSwitches() { AdvertSetting::Apply(); }
}  // namespace

void RegisterGameScenes() {
  SceneManager::Register(kFirstRunScene, std::string(kFirstRunSceneName), [](Scene&) {
    FollowStoredSwitches();
    BuildFirstRunScene();
    SaveNotice::Create();
  });
  SceneManager::Register(kMainMenuScene, std::string(kMainMenuSceneName), [](Scene&) {
    FollowStoredSwitches();
    BuildMainMenuScene();
    SaveNotice::Create();
  });
  SceneManager::Register(kGameplayScene, std::string(kGameplaySceneName), [](Scene&) {
    FollowStoredSwitches();
    BuildGameplayScene();
    // The bottom holds the driving controls and the dashboard figures; below
    // the top rows and the controls hint there is only the road.
    SaveNotice::Create({0.5f, 1.0f}, {0.0f, -350.0f});
  });
}

}  // namespace busway
