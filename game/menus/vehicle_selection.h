#pragma once
// VehicleSelection: the older vehicle choice, kept for scenes that still carry
// it. It only shows its indicator for vehicle 1 and hides it for vehicle 0
// (GameConstants::CurrentVehicle), and stores that choice as "current vehicle".

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class VehicleSelection : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  Ref<GameObject> Selectbus1;

  void Awake() override;
  void RemapRefs(const RefRemap& remap) override;

  void hideButton();
  // Stores the current choice; the argument is not read (see the note in the
  // source).
  void SelectVehicle(int vehicleID);
};

}  // namespace busway
