#pragma once
// The buttons of the three panels, kept for the scene editor; no code reads them.

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace busway {

struct CompleteModel {
  Ref<RectTransform> nextButton, restartButton, homeButton;
  void RemapRefs(const RefRemap& remap) {
    remap(nextButton);
    remap(restartButton);
    remap(homeButton);
  }
};

struct FailModel {
  Ref<RectTransform> restartButton, homeButton;
  void RemapRefs(const RefRemap& remap) {
    remap(restartButton);
    remap(homeButton);
  }
};

struct PauseModel {
  Ref<RectTransform> resumeButton, restartButton, homeButton;
  void RemapRefs(const RefRemap& remap) {
    remap(resumeButton);
    remap(restartButton);
    remap(homeButton);
  }
};

}  // namespace busway
