#pragma once
// CompleteController: the complete panel. Next moves the mode's selection on
// (to the mode's level panel after its last level), Restart replays, Home leaves for the menu, and
// the two skip actions unlock a Classic level, one of them for a watched video.

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/gameplay/outcome_panel.h"
#include "game/gameplay/panel_models.h"

namespace busway {

class CompleteController : public OutcomePanel {
 public:
  static constexpr int kLastLevelIndex = 39;

  CompleteModel _completeModel;
  Ref<GameObject> loadingCanvas;

  void NextPressed();
  void RestartPressed();
  void HomePressed();
  void skipLevel();
  void skipfailedLevel();
  void VideoWatchedForNextLevel();
  void RewardedVideoComplete();

  void RemapRefs(const RefRemap& remap) override {
    _completeModel.RemapRefs(remap);
    remap(loadingCanvas);
  }

 private:
  Routine LoadingAnimation();
  Routine HomeLoadingAnimation();
  void GoHomeCovered();
  void GoToLevelPanelCovered();
  void ShowCover();
};

}  // namespace busway
