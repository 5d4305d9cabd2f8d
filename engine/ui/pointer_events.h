#pragma once
// Handler lists for the pointer events of an object, for controls wired in a
// scene builder rather than written as a component (a held driving button, a
// press animation).

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace busway {

class PointerEvents : public Component, public PointerHandler {
 public:
  UiEvent onPointerDown;
  UiEvent onPointerUp;
  UiEvent onPointerClick;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
  void RemapRefs(const RefRemap& remap) override {
    onPointerDown.RemapRefs(remap);
    onPointerUp.RemapRefs(remap);
    onPointerClick.RemapRefs(remap);
  }
};

}  // namespace busway
