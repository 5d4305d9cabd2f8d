/*
 * Rebinds controls from the keyboard. Listen arms one row, Update then polls each frame for a key
 * to bind, and StopListening redraws the rows and reports the outcome. listening_ holds the armed
 * action's table index, or -1 when no row waits, and frame stamps keep the presses that begin and
 * end a wait from counting twice.
 */
#include "game/menus/controls_panel.h"

#include "engine/core/input.h"
#include "engine/core/time.h"

namespace busway {
namespace {
constexpr const char* kIdle = "Press a control, then the key for it. Escape cancels.";
}

std::string ControlsPanel::RowText(GameAction action) {
  const ActionInfo& info = KeyBindings::Info(action);
  std::string text = std::string(info.caption) + ": " + std::string(KeyName(KeyBindings::KeyOf(action)));
  std::string pad = KeyBindings::PadName(action);
  return pad.empty() ? text : text + "  (pad " + pad + ")";
}

void ControlsPanel::OnEnable() {
  KeyBindings::Load();
  listening_ = -1;
  Refresh();
  if (status) status->set_text(kIdle);
}

// The navigator is enabled directly here, because a wake-up left in wakeNavigatorAt_ is acted on
// only by Update.
void ControlsPanel::OnDisable() {
  listening_ = -1;
  RestNavigator(false);
}

void ControlsPanel::Listen(int action) {
  if (action < 0 || action >= static_cast<int>(KeyBindings::kCount)) return;
  // Restores the text of a row armed earlier, which would otherwise go on reading "press a key"
  // beside the new one.
  Refresh();
  listening_ = action;
  // The press that chose the row (Return, say) is not the key to bind.
  listenFrame_ = Time::frameCount();
  RestNavigator(true);
  const ActionInfo& info = KeyBindings::Table()[static_cast<size_t>(action)];
  if (Text* row = rows.size() > static_cast<size_t>(action) ? rows[static_cast<size_t>(action)].get() : nullptr) {
    row->set_text(std::string(info.caption) + ": press a key");
  }
  if (status) status->set_text(std::string("Press the key for ") + info.caption + ". Escape cancels.");
}

void ControlsPanel::ResetToDefaults() {
  KeyBindings::ResetDefaults();
  StopListening("Every control is on its default key again.");
}

void ControlsPanel::Update() {
  if (wakeNavigatorAt_ >= 0 && Time::frameCount() >= wakeNavigatorAt_) {
    wakeNavigatorAt_ = -1;
    if (navigator) navigator->set_enabled(true);
  }
  if (!listening() || Time::frameCount() == listenFrame_) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    StopListening("Cancelled: the key stays as it was.");
    return;
  }
  // The scan starts just past None and stops at the first match, so of two keys pressed in one
  // frame the lower key code wins. A key that is not bindable is passed over and the wait goes on.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    if (!Input::GetKeyDown(key) || !KeyBindings::Bindable(key)) continue;
    const ActionInfo& info = KeyBindings::Table()[static_cast<size_t>(listening_)];
    // Asked before Rebind, since afterwards the key belongs to the armed action. Getting
    // info.action back means there is no swap to report.
    GameAction had = KeyBindings::ActionOn(key, info.action);
    KeyBindings::Rebind(info.action, key);
    std::string said = std::string(info.caption) + " is on " + std::string(KeyName(key)) + ".";
    if (had != info.action) {
      said += std::string(" ") + KeyBindings::Info(had).caption + " took " +
              std::string(KeyName(KeyBindings::KeyOf(had))) + ".";
    }
    StopListening(said);
    return;
  }
}

void ControlsPanel::StopListening(const std::string& said) {
  listening_ = -1;
  Refresh();
  if (status) status->set_text(said);
  // Next frame: the key that ended the wait must not also move the focus or go back.
  wakeNavigatorAt_ = Time::frameCount() + 1;
}

void ControlsPanel::RestNavigator(bool rest) {
  if (!navigator) return;
  if (rest) {
    // Drops a wake-up left over from the previous wait, which would enable the navigator in the
    // middle of this one.
    wakeNavigatorAt_ = -1;
    navigator->set_enabled(false);
  } else {
    navigator->set_enabled(true);
  }
}

void ControlsPanel::Refresh() {
  const auto& table = KeyBindings::Table();
  for (size_t i = 0; i < rows.size() && i < table.size(); ++i) {
    if (Text* row = rows[i].get()) row->set_text(RowText(table[i].action));
  }
}

}  // namespace busway
