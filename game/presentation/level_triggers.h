#pragma once
// The game's components on a level's dressing and on a vehicle: the floor
// changer, the see-through building, the ramp zone, the spinning signs and
// the ball toy; the vehicle's chase values, its finish shot and what takes the
// guide arrows away as it reaches them.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "game/content/vehicle_data.h"

namespace busway {

// The floor's six looks, in the order the floor changer steps through them.
std::vector<std::shared_ptr<Material>> FloorMaterials();

// On a level template root built with the dressing of level_dressing.h.
void AddLevelTriggers(GameObject& levelRoot);

// On a vehicle template: `animcam` is its finish-shot camera (may be null).
void AddVehiclePresentation(GameObject& vehicle, const VehicleData& data, GameObject* animcam);

}  // namespace busway
