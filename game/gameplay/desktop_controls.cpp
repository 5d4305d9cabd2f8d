#include "game/gameplay/desktop_controls.h"

#include "engine/core/input.h"
#include "engine/ui/focus_navigator.h"

namespace busway {

void DesktopControls::Update() {
  ShowTouchControls(Input::lastDevice() == InputDevice::Pointer);
  bool paused = pausePanel && pausePanel->activeInHierarchy();
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::Start) ||
      (paused && Input::GetPadButtonDown(PadButton::B))) {
    TogglePause();
  }
}

bool DesktopControls::TogglePause() {
  if (pausePanel && pausePanel->activeInHierarchy()) {
    Button* resume = resumeButton.get();
    return resume && resume->Click();
  }
  // Only when a tap could pause: the loading cover, an outcome panel or the
  // intro hide the Pause button from the finger, and from the keys as well.
  Button* pause = pauseButton.get();
  return FocusNavigator::IsReachable(pause) && pause->Click();
}

void DesktopControls::ShowTouchControls(bool show) {
  CanvasGroup* group = touchControls.get();
  if (!group || shown_ == static_cast<int>(show)) return;
  shown_ = show;
  group->set_alpha(show ? 1.0f : 0.0f);
  group->set_blocksRaycasts(show);
}

void DesktopControls::RemapRefs(const RefRemap& remap) {
  remap(touchControls);
  remap(pauseButton);
  remap(pausePanel);
  remap(resumeButton);
}

}  // namespace busway
