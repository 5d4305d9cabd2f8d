#pragma once
// Alpha and input switches for a whole subtree of the interface.
//
// Nested groups multiply their alpha and AND their switches, up to a group
// that ignores its parents. A disabled group counts for nothing. As in any
// interface toolkit, alpha only changes what is drawn: an invisible group still
// takes pointer hits unless blocksRaycasts is off.

#include "engine/core/component.h"

namespace busway {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float a);  // clamped to 0..1; NaN is refused with a warning
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void set_blocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void set_ignoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // What the groups from `object` upward make of it.
  static float AlphaAt(const GameObject* object);
  static bool InteractableAt(const GameObject* object);
  static bool BlocksRaycastsAt(const GameObject* object);
  // The nearest group that makes `object` non-interactable; null when none does.
  static const CanvasGroup* BlockingInteraction(const GameObject* object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace busway
