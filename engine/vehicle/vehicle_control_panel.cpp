/*
 * Turns buttons, wheel, keys and pads into one set of driving inputs each frame. Update matches
 * the shown controls to the setting, ReadControls refreshes the axes, and Feed hands them to the
 * link's vehicle. Reading comes before feeding so the vehicle gets this frame's values, not the
 * last one's.
 */
#include "engine/vehicle/vehicle_control_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_settings.h"

namespace busway {

namespace {
bool Held(const Ref<ControlButton>& button, bool held) { return held || (button && button->pressed()); }

// The stick's travel past the dead zone, spread over the rest of its range, so
// steering starts at 0 rather than jumping to the dead zone's edge.
float PastDeadZone(float value, float deadZone) {
  float magnitude = std::fabs(value);
  // A dead zone of 1 or more returns here, which keeps the divisor below above zero. With 0.15, a
  // stick at -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, returned as -0.5.
  if (magnitude <= deadZone || deadZone >= 1.0f) return 0.0f;
  return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}
}  // namespace

void VehicleControlPanel::Axis::Advance(bool held, float up, float down, float dt) {
  // MoveTowards stops at its target, so the value does not overshoot 1 or 0. At the default rate
  // of 5 per second, full travel takes 0.2 s.
  value = held ? Mathf::MoveTowards(value, 1.0f, up * dt) : Mathf::MoveTowards(value, 0.0f, down * dt);
}

float VehicleControlPanel::steerInput() const {
  float wheel = steeringWheel ? steeringWheel->input() : 0.0f;
  // Left and right held together cancel out; the clamp matters when wheel or stick adds to a
  // button.
  return Mathf::Clamp(right_.value - left_.value + wheel + stick_, -1.0f, 1.0f);
}

void VehicleControlPanel::Start() {
  reversedOnce_ = false;
  ShowLayout();
}

void VehicleControlPanel::Update() {
  ShowLayout();
  // Real time: slow motion must not make the pedals sluggish.
  ReadControls(Time::unscaledDeltaTime());
  Feed();
}

void VehicleControlPanel::ShowLayout() {
  int mode = VehicleSettings::mobileController();
  if (mode == shownLayout_) return;
  // Stored before the range check, so an unknown mode is handled once and then ignored until the
  // setting changes.
  shownLayout_ = mode;
  if (mode != VehicleSettings::kArrows && mode != VehicleSettings::kSteeringWheel) return;
  if (GameObject* arrows = arrowControls.get()) arrows->SetActive(mode == VehicleSettings::kArrows);
  if (GameObject* wheel = wheelControls.get()) wheel->SetActive(mode == VehicleSettings::kSteeringWheel);
}

void VehicleControlPanel::ReadControls(float dt) {
  HeldControls held = link && useKeyboard ? link->Held() : HeldControls{};
  gas_.Advance(Held(gasButton, held.gas), sensitivity, gravity, dt);
  brake_.Advance(Held(brakeButton, held.brake), sensitivity, gravity, dt);
  left_.Advance(Held(leftButton, held.left), sensitivity, gravity, dt);
  right_.Advance(Held(rightButton, held.right), sensitivity, gravity, dt);
  handbrake_.Advance(Held(handbrakeButton, held.handbrake), sensitivity, gravity, dt);
  boost_.Advance(Held(boostButton, held.boost), sensitivity, gravity, dt);
  stick_ = PastDeadZone(held.stick, stickDeadZone);
  gasTrigger_ = Mathf::Clamp(held.gasTrigger, 0.0f, 1.0f);
  brakeTrigger_ = Mathf::Clamp(held.brakeTrigger, 0.0f, 1.0f);
}

void VehicleControlPanel::Feed() {
  VehicleController* vehicle = link ? link->DrivenVehicle() : nullptr;
  if (!vehicle || !vehicle->takesDriverInput()) return;
  // Full gas gives 1 / 1.2 = 0.83 at first, 1 / 2.7 = 0.37 while reversing and 1 / 1.4 = 0.71
  // afterwards.
  float factor = reversedOnce_ ? kForwardAfterReverseFactor : kForwardFactor;
  if (link->Reversing()) {
    factor = kReverseFactor;
    reversedOnce_ = true;
  }
  vehicle->Drive({gasInput() / factor, brakeInput(), steerInput(), handbrake_.value, boost_.value});
}

void VehicleControlPanel::RemapRefs(const RefRemap& remap) {
  remap(gasButton);
  remap(brakeButton);
  remap(leftButton);
  remap(rightButton);
  remap(handbrakeButton);
  remap(boostButton);
  remap(steeringWheel);
  remap(arrowControls);
  remap(wheelControls);
  remap(link);
}

}  // namespace busway
