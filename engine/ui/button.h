#pragma once
// A control that runs its click handlers when a press is released over it.
// Clicks are refused while the button, or a canvas group above it, is not
// interactable.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace busway {

class Button : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  // Its own flag, its canvas groups, and active and enabled.
  bool IsInteractable() const;

  // Clicks from code, as a tap would: false (and nothing runs) when not interactable.
  bool Click();

  UiEvent onClick;

  void OnPointerClick(const PointerEventData&) override;
  void RemapRefs(const RefRemap& remap) override { onClick.RemapRefs(remap); }

 private:
  bool interactable_ = true;
};

}  // namespace busway
