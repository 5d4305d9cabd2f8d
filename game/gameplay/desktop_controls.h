#pragma once
// DesktopControls: a level played from a keyboard or a game controller.
//
// - The touch controls (pads and wheel) fade out and stop taking presses while
//   the keyboard or a pad drives, and come back at the first touch or click,
//   so they never cover the road for a player who cannot use them.
// - Escape or the pad's Start opens the pause panel whenever a tap could reach
//   the Pause button (not under the loading cover, an intro or an outcome
//   panel), and closes it again through Resume; B also resumes.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace busway {

class DesktopControls : public Component {
 public:
  Ref<CanvasGroup> touchControls;
  Ref<Button> pauseButton;
  Ref<GameObject> pausePanel;
  Ref<Button> resumeButton;

  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

  // The actions of the keys, for tests as for the keys. False when nothing happened.
  bool TogglePause();

 private:
  void ShowTouchControls(bool show);
  int shown_ = -1;  // unknown at first, so the first frame sets the group
};

}  // namespace busway
