#pragma once
// ControlModeButtons: the two mode keys of a level's top bar (the arrows and
// the wheel) show which set of touch controls is in use, so a player can
// tell without looking for the controls themselves.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"

namespace busway {

class ControlModeButtons : public Component {
 public:
  Ref<Image> arrows, wheel;
  Color chosen{0.20f, 0.65f, 0.30f, 1.0f};
  Color other{0.15f, 0.45f, 0.85f, 1.0f};

  void Update() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(arrows);
    remap(wheel);
  }
};

}  // namespace busway
