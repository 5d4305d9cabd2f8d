#pragma once
// ControlButton: a driving button that is held rather than clicked (gas,
// brake, left, right, handbrake, boost). It only knows whether a finger is on
// it; the control panel turns that into a smoothly rising input. A hidden or
// disabled button lets go.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace busway {

class ControlButton : public Component, public PointerHandler {
 public:
  bool pressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace busway
