#include "engine/core/game_object.h"
#include "game/scenes/game_scenes.h"

namespace busway {

// The main menu: its root panel.
void BuildMainMenuScene() {
  GameObject::Create("Mainmenu");
}

}  // namespace busway
