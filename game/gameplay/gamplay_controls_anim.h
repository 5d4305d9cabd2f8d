#pragma once
// GamplayControlsAnim: the press animation of the driving buttons, which
// slide down a little while held and back up when let go.

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace busway {

class GamplayControlsAnim : public Component {
 public:
  static constexpr float kSlideSeconds = 0.25f;

  void OnInputDown(RectTransform* rect);
  void OnInputUp(RectTransform* rect);

  // Where a button of that name rests when let go, and sits while pressed.
  static float ReleasedY(std::string_view name);
  static float PressedY(std::string_view name);

 private:
  static void Slide(RectTransform* rect, float y);
};

}  // namespace busway
