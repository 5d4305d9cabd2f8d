#pragma once
// Vehicle templates, built from VehicleData through the engine's template
// cache. The root (tag "Player") carries the Rigidbody, a BoxCollider of the
// body's size and the VehicleController tuned from the data; child 0
// "FinishAnimation" has an Animation with the clip "Finish" (the roof sign
// that pops up at the finish line), child 1 "Body" the renderers.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "game/content/vehicle_data.h"

namespace busway {

struct DriveTuning;

using VehicleDecorator = std::function<void(GameObject& root, const VehicleData& vehicle)>;

// "Vehicle 01": the template cache key of a garage vehicle, and its root's name.
std::string VehicleTemplateKey(const VehicleData& vehicle);
GameObject* BuildVehicleTemplate(const VehicleData& vehicle, const VehicleDecorator& decorate = {});
// The same tree built straight into `scene` (the active one when null) and
// woken there, for a vehicle driven once.
GameObject* BuildVehicle(const VehicleData& vehicle, Scene* scene = nullptr);
// A display-only model of the vehicle under `parent` (the menu's garage): the
// template's "Body" with its renderers, and no rigid body, collider or
// controller, so nothing of it takes part in physics.
GameObject* BuildVehicleModel(const VehicleData& vehicle, Transform* parent);
// The drive model's tuning for a garage vehicle.
DriveTuning TuningFor(const VehicleData& vehicle);

}  // namespace busway
