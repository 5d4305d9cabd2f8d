#pragma once
// showCoins: the coin balance on its text. The first time a display is shown
// on a device the balance starts at 100.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace busway {

class showCoins : public Component {
 public:
  static constexpr int kStartingCoins = 100;

  // ---- configuration ---------------------------------------------------------
  Ref<Text> coinsTxt;

  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override;

  // Shows the stored balance; the menu's coin reward calls it after paying.
  void updateCoins();
};

}  // namespace busway
