#include "engine/core/game_object.h"
#include "game/scenes/game_scenes.h"

namespace busway {

// The gameplay scene: its loading cover.
void BuildGameplayScene() {
  GameObject::Create("LoadingCanvas");
}

}  // namespace busway
