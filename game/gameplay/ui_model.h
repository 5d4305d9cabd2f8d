#pragma once
// UIModel: the gameplay scene's canvas groups and its three panels.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

namespace busway {

class UIModel : public Component {
 public:
  Ref<CanvasGroup> gameplayUI;
  Ref<CanvasGroup> gameplayButtons;
  Ref<GameObject> levelPause;
  Ref<GameObject> levelComplete;
  Ref<GameObject> levelFail;

  void RemapRefs(const RefRemap& remap) override {
    remap(gameplayUI);
    remap(gameplayButtons);
    remap(levelPause);
    remap(levelComplete);
    remap(levelFail);
  }
};

}  // namespace busway
