#pragma once
// ControlButton: a driving button that is held rather than clicked (gas,
// brake, left, right, handbrake, boost). It only knows whether a finger is on
// it; the control panel turns that into a smoothly rising input. It is held
// while any pointer that went down on it stays down and on it: a finger that
// slides off lets go. A hidden or disabled button lets go.

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace busway {

class ControlButton : public Component, public PointerHandler {
 public:
  bool pressed() const { return !holders_.empty(); }

  void OnPointerDown(const PointerEventData& e) override {
    if (std::find(holders_.begin(), holders_.end(), e.pointerId) == holders_.end()) holders_.push_back(e.pointerId);
  }
  void OnPointerUp(const PointerEventData& e) override { std::erase(holders_, e.pointerId); }
  bool LetsGoWhenLeft() const override { return true; }
  void OnDisable() override { holders_.clear(); }

 private:
  std::vector<int> holders_;  // the pointers on it
};

}  // namespace busway
