#include "engine/core/game_object.h"
#include "game/scenes/game_scenes.h"

namespace busway {

// The first-run scene: the loading panel that covers start-up.
void BuildFirstRunScene() {
  GameObject::Create("LoadingPanel");
}

}  // namespace busway
