/*
 * Gathers buttons, keyboard, gamepad and the on-screen wheel into inputs for the active player
 * vehicle. Each Update shows the chosen layout, advances the control values in real time, then
 * writes them to the vehicle. Reading must come before feeding, or the vehicle would get the last
 * frame's values. A settable callback tells whether reverse is selected, which changes how the gas
 * is scaled.
 */
#include "engine/vehicle/vehicle_control_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_settings.h"

namespace busway {

namespace {
// Shared by all panels. While it is null, the gas uses the forward factors.
VehicleControlPanel::ReverseSource gReverseSource = nullptr;
const bool kRegistered = [] {
  StaticState::Register("VehicleControlPanel.reverseSource", [] { gReverseSource = nullptr; });
  return true;
}();

// Any one source is enough, and a null button counts as not pressed. The `keyboard` flag gates the
// pad as well. PadButton::Count stands for no pad button, as for gas and brake, whose triggers are
// read separately.
bool Held(const Ref<ControlButton>& button, bool keyboard, KeyCode key, PadButton pad = PadButton::Count) {
  return (button && button->pressed()) ||
         (keyboard && (Input::GetKey(key) || (pad != PadButton::Count && Input::GetPadButton(pad))));
}

// The stick's travel past the dead zone, spread over the rest of its range, so
// steering starts at 0 rather than jumping to the dead zone's edge.
float PastDeadZone(float value, float deadZone) {
  float magnitude = std::fabs(value);
  // The second test also guards the division below, which would be by zero at a dead zone of 1.
  // With a dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5.
  if (magnitude <= deadZone || deadZone >= 1.0f) return 0.0f;
  return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}
}  // namespace

void VehicleControlPanel::SetReverseSource(ReverseSource source) {
  (void)kRegistered;
  gReverseSource = source;
}

void VehicleControlPanel::Axis::Advance(bool held, float up, float down, float dt) {
  // Turns an on-off press into a ramp between 0 and 1, with separate rates per second for rising
  // and falling. MoveTowards stops at the end value, so a long frame cannot overshoot.
  value = held ? Mathf::MoveTowards(value, 1.0f, up * dt) : Mathf::MoveTowards(value, 0.0f, down * dt);
}

float VehicleControlPanel::steerInput() const {
  float wheel = steeringWheel ? steeringWheel->input() : 0.0f;
  // Sources add up before the clamp: left and right held equally long cancel out, and a wheel at
  // 0.7 with the stick at 0.5 gives 1.
  return Mathf::Clamp(right_.value - left_.value + wheel + stick_, -1.0f, 1.0f);
}

void VehicleControlPanel::Start() {
  // Feed sets this flag and nothing else here clears it, so the forward factor stays changed until
  // the panel starts again.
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
  // Objects are switched only when the setting changes, so other code may hide them in between
  // without being overruled every frame.
  if (mode == shownLayout_) return;
  shownLayout_ = mode;
  // An unknown mode leaves the layout as it was, but is remembered, so it is not looked at again
  // next frame.
  if (mode != VehicleSettings::kArrows && mode != VehicleSettings::kSteeringWheel) return;
  if (GameObject* arrows = arrowControls.get()) arrows->SetActive(mode == VehicleSettings::kArrows);
  if (GameObject* wheel = wheelControls.get()) wheel->SetActive(mode == VehicleSettings::kSteeringWheel);
}

void VehicleControlPanel::ReadControls(float dt) {
  gas_.Advance(Held(gasButton, useKeyboard, KeyCode::Up), sensitivity, gravity, dt);
  brake_.Advance(Held(brakeButton, useKeyboard, KeyCode::Down), sensitivity, gravity, dt);
  left_.Advance(Held(leftButton, useKeyboard, KeyCode::Left, PadButton::DpadLeft), sensitivity, gravity, dt);
  right_.Advance(Held(rightButton, useKeyboard, KeyCode::Right, PadButton::DpadRight), sensitivity, gravity, dt);
  handbrake_.Advance(Held(handbrakeButton, useKeyboard, KeyCode::Space, PadButton::A), sensitivity, gravity, dt);
  boost_.Advance(Held(boostButton, useKeyboard, KeyCode::LeftShift, PadButton::LeftShoulder), sensitivity, gravity, dt);
  // The stick and triggers skip the ramp because they are already gradual. With useKeyboard off
  // they are set to 0, so no old reading lingers.
  stick_ = useKeyboard ? PastDeadZone(Input::GetPadAxis(PadAxis::LeftX), stickDeadZone) : 0.0f;
  gasTrigger_ = useKeyboard ? Input::GetPadAxis(PadAxis::TriggerRight) : 0.0f;
  brakeTrigger_ = useKeyboard ? Input::GetPadAxis(PadAxis::TriggerLeft) : 0.0f;
}

void VehicleControlPanel::Feed() {
  VehicleController* vehicle = VehicleController::ActivePlayer();
  // Returning here leaves the vehicle's inputs untouched for whoever drives it. The ramps have
  // still advanced, so a control held meanwhile takes effect at once when control returns.
  if (!vehicle || !vehicle->canControl || vehicle->externalController) return;
  float factor = reversedOnce_ ? kForwardAfterReverseFactor : kForwardFactor;
  // Reverse overrides whichever forward factor was picked, and marks that later forward driving
  // uses the after-reverse one.
  if (gReverseSource && gReverseSource()) {
    factor = kReverseFactor;
    reversedOnce_ = true;
  }
  // The factor divides, so a larger one means less throttle for the same pedal.
  vehicle->throttleInput = gasInput() / factor;
  vehicle->brakeInput = brakeInput();
  vehicle->steerInput = steerInput();
  vehicle->handbrakeInput = handbrake_.value;
  vehicle->boostInput = boost_.value;
}

// A reference field added to the panel needs its own line here, or the remap will not reach it.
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
}

}  // namespace busway
