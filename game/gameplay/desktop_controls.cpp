/*
 * Lets keys, pad and pointer drive the same buttons a finger would press. Update goes in a fixed
 * order: touch control visibility, the intro, pausing, then the action keys, and a stage that
 * claims the press ends the frame's work. Actions pass through Perform, which refuses most of them
 * unless the Pause button can be reached, then clicks or acts on the matching button.
 */
#include "game/gameplay/desktop_controls.h"

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/game_object.h"
#include "engine/ui/focus_navigator.h"

namespace busway {

// Any setting but "on-press" counts the pointer as seen from the start; with "on-press" the
// controls wait for the first press.
void DesktopControls::Start() { pointerSeen_ = Application::setting("touch-controls", "shown") != "on-press"; }

void DesktopControls::Update() {
  if (Input::GetMouseButtonDown(0)) pointerSeen_ = true;
  // pointerSeen_ stays true once set, but the controls still hide whenever another device was used
  // last.
  ShowTouchControls(pointerSeen_ && Input::lastDevice() == InputDevice::Pointer);
  bool intro = IntroTakesPresses();
  if (GameObject* hint = introHint.get(); hint && hint->activeSelf() != intro) hint->SetActive(intro);
  // Stops here so that the press that skips the intro does not also pause or work a control.
  if (intro) return;
  bool paused = pausePanel && pausePanel->activeInHierarchy();
  // B only counts while paused, where it resumes; during the drive it does not open the panel.
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::Start) ||
      (paused && Input::GetPadButtonDown(PadButton::B))) {
    TogglePause();
    return;
  }
  ActionKeys();
}

void DesktopControls::ActionKeys() {
  for (const ActionInfo& info : KeyBindings::Table()) {
    // Relies on the order of GameAction: those before Restart are passed over here.
    if (info.action >= GameAction::Restart && KeyBindings::Pressed(info.action)) Perform(info.action);
  }
}

DashboardButton* DesktopControls::DashboardFor(GameAction action) const {
  ButtonType type;
  switch (action) {
    case GameAction::Engine: type = ButtonType::Start; break;
    case GameAction::ABS: type = ButtonType::ABS; break;
    case GameAction::ESP: type = ButtonType::ESP; break;
    case GameAction::TCS: type = ButtonType::TCS; break;
    case GameAction::Lights: type = ButtonType::Headlights; break;
    case GameAction::LeftIndicator: type = ButtonType::LeftIndicator; break;
    case GameAction::RightIndicator: type = ButtonType::RightIndicator; break;
    case GameAction::Hazard: type = ButtonType::HazardLights; break;
    // GearUp stands for reverse and GearDown for drive, matching DashboardButton::Act.
    case GameAction::ReverseGear: type = ButtonType::GearUp; break;
    case GameAction::Neutral: type = ButtonType::Neutral; break;
    case GameAction::DriveGear: type = ButtonType::GearDown; break;
    case GameAction::SlowMotion: type = ButtonType::SlowMo; break;
    case GameAction::Record: type = ButtonType::Record; break;
    case GameAction::Replay: type = ButtonType::Replay; break;
    default: return nullptr;
  }
  for (const Ref<DashboardButton>& button : dashboard) {
    if (button && button->_buttonType == type) return button.get();
  }
  // The level may have no button of this type; Perform then reports false.
  return nullptr;
}

bool DesktopControls::Perform(GameAction action) {
  bool paused = pausePanel && pausePanel->activeInHierarchy();
  // Tested before the reachability check below, so a restart from the open pause panel does not
  // depend on the Pause button.
  if (action == GameAction::Restart && paused) {
    if (!pause) return false;
    pause->RestartPressed();
    return true;
  }
  // As a finger: only while the driving interface can be reached.
  if (!FocusNavigator::IsReachable(pauseButton.get())) return false;
  if (action == GameAction::Restart) {
    if (!pause) return false;
    pause->RestartPressed();
    return true;
  }
  if (action == GameAction::Camera) return cameraButton && cameraButton->Click();
  DashboardButton* button = DashboardFor(action);
  if (!button) return false;
  // Act rather than OnClicked, so that the gear buttons choose their direction.
  button->Act();
  return true;
}

// The level is spawned before the first frame; its intro skips on any press.
bool DesktopControls::IntroTakesPresses() {
  if (!lookedForLevel_) {
    // Marks the search, not its success: if no level is found, the scene is not searched again on
    // later frames.
    lookedForLevel_ = true;
    level_ = FindObjectOfType<LevelController>();
  }
  return level_ && level_->introTakesPresses();
}

bool DesktopControls::TogglePause() {
  if (pausePanel && pausePanel->activeInHierarchy()) {
    Button* resume = resumeButton.get();
    // Goes through the button's own Click, so resuming by key does what a tap does.
    return resume && resume->Click();
  }
  // Only when a tap could pause: the loading cover, an outcome panel or the
  // intro hide the Pause button from the finger, and from the keys as well.
  Button* pause = pauseButton.get();
  return FocusNavigator::IsReachable(pause) && pause->Click();
}

void DesktopControls::ShowTouchControls(bool show) {
  CanvasGroup* group = touchControls.get();
  // Called every frame, so the group is changed only when the wanted state differs from the last
  // one applied.
  if (!group || shown_ == static_cast<int>(show)) return;
  shown_ = show;
  group->set_alpha(show ? 1.0f : 0.0f);
  // Alpha alone would leave invisible controls still catching presses.
  group->set_blocksRaycasts(show);
}

void DesktopControls::RemapRefs(const RefRemap& remap) {
  remap(touchControls);
  remap(pauseButton);
  remap(pausePanel);
  remap(resumeButton);
  remap(cameraButton);
  remap(pause);
  remap.All(dashboard);
  remap(introHint);
}

}  // namespace busway
