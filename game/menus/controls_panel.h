#pragma once
// ControlsPanel: the settings' Controls panel. One row per action of the
// controls table shows its key (and its pad button); pressing a row waits for
// the next key and binds it (a key another action has swaps with it), Escape
// cancels; ControlsReset puts every action back on its default key. While it
// waits, the menu's focus navigator rests, so the key pressed is only bound.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/text.h"
#include "game/state/key_bindings.h"

namespace busway {

class ControlsPanel : public Component {
 public:
  std::vector<Ref<Text>> rows;  // by action, in the table's order
  Ref<Text> status;
  Ref<FocusNavigator> navigator;

  void Listen(int action);
  void ResetToDefaults();
  bool listening() const { return listening_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override {
    remap.All(rows);
    remap(status);
    remap(navigator);
  }

  static std::string RowText(GameAction action);

 private:
  void Refresh();
  void StopListening(const std::string& said);
  void RestNavigator(bool rest);

  int listening_ = -1;
  int64_t listenFrame_ = -1;
  int64_t wakeNavigatorAt_ = -1;
};

}  // namespace busway
