#include "engine/core/game_object.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/state/scene_loader.h"

namespace busway {

// The main menu. Until the full menus (modes, levels, garage, settings) are
// laid out here, its panel offers the one way on: Play drives the selected
// level in the gameplay scene.
void BuildMainMenuScene() {
  Canvas* canvas = Canvas::Create("MainMenuCanvas");
  RectTransform* panel = RectTransform::Create("Mainmenu", canvas->gameObject());
  panel->Stretch();
  panel->gameObject()->AddComponent<Image>()->set_color({0.08f, 0.10f, 0.16f, 1});
  UiKit::AddText(panel->gameObject(), "Title", "BUSWAY", {0, 200}, {1400, 200}, 140)->set_bold(true);
  Button* play = UiKit::AddButton(panel->gameObject(), "Play", "Play", {0, -150}, {0.20f, 0.65f, 0.30f, 1});
  auto* loader = play->gameObject()->AddComponent<SceneLoader>();
  play->onClick.AddListener([ref = Ref<SceneLoader>(loader)] {
    if (ref) ref->LoadScene(kGameplayScene);
  });
}

}  // namespace busway
