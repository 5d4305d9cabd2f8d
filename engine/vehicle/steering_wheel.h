#pragma once
// SteeringWheel: an on-screen wheel turned by dragging around its centre. Its
// input is the turned angle over maxAngle (-1 left .. 1 right); let go, it
// spins back to the middle at returnSpeed. The drawn wheel turns with it.
// The finger that took hold of it turns it; a second one on it is ignored.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace busway {

class SteeringWheel : public Component, public PointerHandler {
 public:
  float maxAngle = 270.0f;     // degrees to full lock either way
  float returnSpeed = 360.0f;  // degrees per second back to the middle

  float input() const { return angle_ / (maxAngle > 1.0f ? maxAngle : 1.0f); }
  float angle() const { return angle_; }
  bool held() const { return held_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;

 private:
  // Screen angle of a point around the wheel's centre, degrees counter-clockwise.
  float ScreenAngle(Vector2 screen) const;
  void Show();

  float angle_ = 0.0f;
  float lastPointerAngle_ = 0.0f;
  bool held_ = false;
  int holder_ = 0;  // the pointer turning it
};

}  // namespace busway
