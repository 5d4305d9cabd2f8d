#pragma once
// FailController: the fail panel. Restart replays the level without its
// intro; Home leaves for the menu behind the cover.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/gameplay/outcome_panel.h"
#include "game/gameplay/panel_models.h"

namespace busway {

class FailController : public OutcomePanel {
 public:
  FailModel _failModel;
  Ref<GameObject> loadingCanvas;

  void RestartPressed();
  void HomePressed();

  void RemapRefs(const RefRemap& remap) override {
    _failModel.RemapRefs(remap);
    remap(loadingCanvas);
  }

 private:
  Routine LoadingAnimation();
  Routine HomeLoadingAnimation();
};

}  // namespace busway
