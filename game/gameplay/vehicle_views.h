#pragma once
// VehicleViews: the camera button's three views of the player's vehicle, in
// turn: the chase view from behind and above, a view from just ahead of the
// windscreen, and a high view from overhead. Entering and leaving the
// windscreen view goes through GameplayController::ChnageCamera (which swaps
// the follow camera for the front camera riding on the vehicle); the overhead
// view is the follow camera's top view. Where each camera sits comes from the
// vehicle's VehicleLooks.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace busway {

class GameplayController;

class VehicleViews : public Component {
 public:
  enum class View { Chase, Cockpit, Top };

  Ref<GameplayController> controller;
  Ref<Transform> cockpitEye;  // the camera under the front camera object

  // Read from the cameras themselves, so a camera switched by anything else
  // (the finish shot) never leaves the button out of step.
  View view() const;
  // The camera button.
  void Next();

  void Start() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(controller);
    remap(cockpitEye);
  }

 private:
  void Fit();
};

}  // namespace busway
