#pragma once
// RewardedAdButton: a button whose press plays a rewarded video (the menu's
// +100 COINS) greys while no video can be shown: with adverts off or no fill
// a press would only log a refusal. It lights again once a video is ready.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace busway {

class RewardedAdButton : public Component {
 public:
  Ref<Button> button;

  void OnEnable() override { Update(); }
  void Update() override;
  void RemapRefs(const RefRemap& remap) override { remap(button); }
};

}  // namespace busway
