#pragma once
// PauseController: the pause panel. Resume brings the driving interface back
// and lets the game run; Restart and Home leave at once, without a cover.

#include "game/gameplay/outcome_panel.h"
#include "game/gameplay/panel_models.h"

namespace busway {

class PauseController : public OutcomePanel {
 public:
  PauseModel _completeModel;

  void ResumePressed();
  void RestartPressed();
  void HomePressed();

  void RemapRefs(const RefRemap& remap) override { _completeModel.RemapRefs(remap); }
};

}  // namespace busway
