#pragma once
// PlayerControls: the game's side of the driving controls, the link the
// scene gives the on-screen control panel. It reads the keyboard and the pads
// through the controls table (KeyBindings: the arrows and W A S D by default),
// drives the vehicle the gameplay controller spawned, and tells the panel when
// the dashboard is in reverse.
//
// Reverse from the keys: the brake held at a standstill selects reverse (the
// dashboard's R), and the keys then swap: the brake key drives backwards and
// the gas key brakes; the gas key held at a standstill selects drive again
// (the dashboard's D). A pad's triggers do the same.
//
// The Reverse mode's camera looks back along the route and its dashboard is
// hidden, so there the keys mean what the on-screen pads mean: gas drives the
// way the camera looks (backwards, in R), brake brakes, and no key held at a
// standstill changes the gear.

#include "engine/core/ref.h"
#include "engine/vehicle/driver_link.h"
#include "game/gameplay/dashboard_button.h"
#include "game/gameplay/gameplay_controller.h"

namespace busway {

class PlayerControls : public DriverLink {
 public:
  Ref<GameplayController> gameplay;
  Ref<DashboardButton> reverseGear, driveGear;
  float standstillKmh = 1.0f;
  float holdSeconds = 0.25f;  // real time held at a standstill before the gear changes

  // Classic and Pro face forward: reverse swaps the pedals and a pedal held
  // at a standstill changes the gear. The Reverse mode does neither.
  static bool SwapsInReverse();

  HeldControls Held() const override;
  bool Reversing() const override { return DashboardButton::isReverse; }
  VehicleController* DrivenVehicle() const override;

  void Update() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(gameplay);
    remap(reverseGear);
    remap(driveGear);
  }

 private:
  // The player's own forward and backward pedals, before reverse swaps them.
  static bool ForwardHeld();
  static bool BackwardHeld();

  float heldAtStandstill_ = 0.0f;
};

}  // namespace busway
