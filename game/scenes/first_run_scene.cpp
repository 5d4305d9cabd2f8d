#include "engine/core/game_object.h"
#include "game/scenes/game_scenes.h"

namespace busway {

// The first-run scene: the privacy notice (shown on the very first launch
// only) and the loading panel that covers start-up.
void BuildFirstRunScene() {
  GameObject::Create("PrivacyNotice")->SetActive(false);
  GameObject::Create("LoadingPanel");
}

}  // namespace busway
