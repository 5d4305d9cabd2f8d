/*
 * Sums the pointer's angle changes from drag to drag into angle_, so taking hold anywhere on the
 * wheel starts without a jump; each change of angle_ is followed by Show, which turns the drawn
 * wheel.
 */
#include "engine/vehicle/steering_wheel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace busway {

float SteeringWheel::ScreenAngle(Vector2 screen) const {
  auto* rect = GetComponent<RectTransform>();
  Vector2 centre = rect ? rect->screenRect().center() : Vector2{};
  Vector2 d = screen - centre;
  return std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
  if (held_) return;
  held_ = true;
  holder_ = e.pointerId;
  lastPointerAngle_ = ScreenAngle(e.position);
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == holder_) held_ = false;
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
  // holder_ keeps its old id after a release, so held_ has to be tested too.
  if (!held_ || e.pointerId != holder_) return;
  // A pointer going from 90 to 60 degrees changes by -30, so angle_ gains 30.
  float now = ScreenAngle(e.position);
  // Clockwise on screen is a turn to the right: screen angles fall that way.
  angle_ = Mathf::Clamp(angle_ - Mathf::DeltaAngle(lastPointerAngle_, now), -maxAngle, maxAngle);
  // Moves on even when angle_ is clamped, so dragging back from full lock turns the wheel at once.
  lastPointerAngle_ = now;
  Show();
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle_ = 0.0f;
  Show();
}

void SteeringWheel::Update() {
  if (held_ || angle_ == 0.0f) return;
  angle_ = Mathf::MoveTowards(angle_, 0.0f, returnSpeed * Time::deltaTime());
  Show();
}

void SteeringWheel::Show() { transform()->set_localEulerAngles({0.0f, 0.0f, -angle_}); }

}  // namespace busway
