#include "game/menus/vehicle_selection.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {

void VehicleSelection::Awake() { hideButton(); }

void VehicleSelection::hideButton() {
  GameObject* indicator = Selectbus1.get();
  if (!indicator) return;
  if (GameConstants::CurrentVehicle == 0) indicator->SetActive(false);
  if (GameConstants::CurrentVehicle == 1) indicator->SetActive(true);
}

// The choice it stores is GameConstants::CurrentVehicle, which the garage
// loads at its start; the argument has never chosen anything and is kept only
// so existing control bindings still fit.
void VehicleSelection::SelectVehicle(int /*vehicleID*/) {
  GameConstants::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
  Log::Info(std::to_string(GameConstants::VehicleID));
  PlayerPrefs::SetInt(PrefKeys::CurrentVehicle, GameConstants::CurrentVehicle);
  hideButton();
}

void VehicleSelection::RemapRefs(const RefRemap& remap) { remap(Selectbus1); }

}  // namespace busway
