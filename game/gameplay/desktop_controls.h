#pragma once
// DesktopControls: a level played from a keyboard or a game controller.
//
// - The touch controls (pads and wheel) fade out and stop taking presses while
//   the keyboard or a pad drives, and come back at the first touch or click,
//   so they never cover the road for a player who cannot use them. In a
//   window (launch setting "touch-controls" = "on-press") a level starts
//   without them: they first show at a pointer press in the level, so a
//   keyboard player never sees them.
// - Escape or the pad's Start opens the pause panel whenever a tap could reach
//   the Pause button (not under the loading cover, an intro or an outcome
//   panel), and closes it again through Resume; B also resumes.
// - While a level's intro plays, a line says that any key skips it.
// - The action keys of the controls table do what the dashboard's keys, the
//   camera key and the pause panel's Restart do, while a tap could reach
//   Pause (Restart also from the pause panel).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/gameplay/dashboard_button.h"
#include "game/gameplay/level_controller.h"
#include "game/gameplay/pause_controller.h"
#include "game/state/key_bindings.h"

namespace busway {

class DesktopControls : public Component {
 public:
  Ref<CanvasGroup> touchControls;
  Ref<Button> pauseButton;
  Ref<GameObject> pausePanel;
  Ref<Button> resumeButton;
  Ref<Button> cameraButton;
  Ref<PauseController> pause;
  Ref<GameObject> introHint;  // "press any key", shown while an intro plays
  std::vector<Ref<DashboardButton>> dashboard;

  void Start() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

  // The actions of the keys, for tests as for the keys. False when nothing happened.
  bool TogglePause();
  bool Perform(GameAction action);

 private:
  void ShowTouchControls(bool show);
  bool IntroTakesPresses();
  void ActionKeys();
  DashboardButton* DashboardFor(GameAction action) const;
  int shown_ = -1;  // unknown at first, so the first frame sets the group
  Ref<LevelController> level_;
  bool lookedForLevel_ = false;
  bool pointerSeen_ = true;  // a pointer pressed in this level, or shown from the start
};

}  // namespace busway
