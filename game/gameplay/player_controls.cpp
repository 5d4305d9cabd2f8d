/*
 * Turns keys and pad into the driver's held controls, and changes between drive and reverse when a
 * pedal is held at a standstill. Held reports the pedals, exchanged while reversing; Update
 * separately times the hold and works the gear controls.
 */
#include "game/gameplay/player_controls.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/game_constants.h"
#include "game/state/key_bindings.h"

namespace busway {
namespace {
using A = GameAction;
bool Either(A first, A second) { return KeyBindings::Held(first) || KeyBindings::Held(second); }
constexpr float kTriggerPressed = 0.5f;
}  // namespace

// This and BackwardHeld give the direction pressed, before any swap, because Update needs the way
// the player wants to go, not the pedal it acts as.
bool PlayerControls::ForwardHeld() {
  return Either(A::Gas, A::AltGas) || Input::GetPadAxis(PadAxis::TriggerRight) > kTriggerPressed;
}

bool PlayerControls::BackwardHeld() {
  return Either(A::Brake, A::AltBrake) || Input::GetPadAxis(PadAxis::TriggerLeft) > kTriggerPressed;
}

HeldControls PlayerControls::Held() const {
  HeldControls held;
  bool forward = Either(A::Gas, A::AltGas);
  bool backward = Either(A::Brake, A::AltBrake);
  float gasTrigger = Input::GetPadAxis(PadAxis::TriggerRight);
  float brakeTrigger = Input::GetPadAxis(PadAxis::TriggerLeft);
  bool swap = SwapsInReverse() && Reversing();
  // While reversing, holding only the brake key makes backward true, so gas is true and brake
  // false: the key drives the vehicle backwards. The triggers swap along with the keys, as raw
  // values without the 0.5 threshold.
  held.gas = swap ? backward : forward;
  held.brake = swap ? forward : backward;
  held.gasTrigger = swap ? brakeTrigger : gasTrigger;
  held.brakeTrigger = swap ? gasTrigger : brakeTrigger;
  held.left = Either(A::Left, A::AltLeft) || Input::GetPadButton(PadButton::DpadLeft);
  held.right = Either(A::Right, A::AltRight) || Input::GetPadButton(PadButton::DpadRight);
  held.handbrake = KeyBindings::Held(A::Handbrake);
  held.boost = KeyBindings::Held(A::Boost);
  held.stick = Input::GetPadAxis(PadAxis::LeftX);
  return held;
}

VehicleController* PlayerControls::DrivenVehicle() const {
  GameObject* vehicle = gameplay ? gameplay->currentVehicle.get() : nullptr;
  return vehicle ? vehicle->GetComponent<VehicleController>() : nullptr;
}

bool PlayerControls::SwapsInReverse() { return GameConstants::ModeID != kModeReverse; }

void PlayerControls::Update() {
  VehicleController* vehicle = DrivenVehicle();
  bool reversing = Reversing();
  bool asking = reversing ? ForwardHeld() : BackwardHeld();
  // The hold must be unbroken: one frame without the key, or at standstillKmh or faster, starts
  // the count again from zero.
  if (!SwapsInReverse() || !vehicle || !vehicle->takesDriverInput() || !asking || vehicle->speed() >= standstillKmh) {
    heldAtStandstill_ = 0.0f;
    return;
  }
  // Real time, so slow motion does not hold the gear back.
  heldAtStandstill_ += static_cast<float>(Time::unscaledDeltaTime());
  if (heldAtStandstill_ < holdSeconds) return;
  // Once the gear has changed, the key still held no longer asks for a change, as Reversing() now
  // selects the other direction, so the gear does not flip back.
  heldAtStandstill_ = 0.0f;
  if (reversing) {
    if (driveGear) driveGear->GearDown();
  } else if (reverseGear) {
    reverseGear->Gearup();
  }
}

}  // namespace busway
