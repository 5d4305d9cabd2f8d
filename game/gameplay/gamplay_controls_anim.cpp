/*
 * Slides a driving button between two heights chosen by its object's name, so renaming a button in
 * the scene changes where it moves.
 */
#include "game/gameplay/gamplay_controls_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/ui_tweens.h"

namespace busway {

float GamplayControlsAnim::PressedY(std::string_view name) {
  if (name == "Left") return 221.0f;
  if (name == "Right") return 211.0f;
  if (name == "Gas") return 185.0f;
  // Any other name uses this height, paired with 155 when released: a 30-unit slide, against 25
  // for Gas.
  return 125.0f;
}

float GamplayControlsAnim::ReleasedY(std::string_view name) {
  if (name == "Left") return 251.0f;
  if (name == "Right") return 241.0f;
  if (name == "Gas") return 210.0f;
  return 155.0f;
}

void GamplayControlsAnim::OnInputDown(RectTransform* rect) {
  if (rect) Slide(rect, PressedY(rect->gameObject()->name()));
}

void GamplayControlsAnim::OnInputUp(RectTransform* rect) {
  if (rect) Slide(rect, ReleasedY(rect->gameObject()->name()));
}

void GamplayControlsAnim::Slide(RectTransform* rect, float y) {
  // Only the height changes; x stays as it is at the time of the call.
  Tweens::AnchorPos(rect, {rect->anchoredPosition().x, y}, kSlideSeconds);
}

}  // namespace busway
