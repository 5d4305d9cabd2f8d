#pragma once
// Level templates, built from LevelData through the engine's template cache.
//
// The root (named after its cache key, "Level Classic 01", and carrying a
// LevelRoute) holds, in this order:
//   "Road"         a child per piece: the road surface, the painted centre
//                  line, the walls along both edges (tag "Barrier")
//   "Hurdles"      the props of the level's styles (tag "Hurdle"); invisible
//                  ones carry a collider and no renderer
//   "Barriers"     the level's extra wall blocks (tag "Barrier")
//   "FinishLine"   a trigger box across the road (tag "FinishLine") with a
//                  chequered banner; on "bay" levels in its place
//   "ParkingBay"   a painted bay at the road's end, a trigger with ParkingBay
//   "Stops"        levels with stops only: "BusStop01"...: a trigger over the
//                  stretch of road (tag "BusStop", BusStop), the painted bay,
//                  the shelter beyond the wall, "Passenger01"... waiting
//   "SpawnPoint"   where the vehicle is put, facing along the route toward
//                  the finish in every mode (Reverse turns the vehicle, not
//                  the spawn point)
//   "IntroCamera"  levels with an intro only: a camera, inactive
//   "IntroWaypoint1" ... levels with an intro only: the camera path, in order
//   then the dressing every level gets from its route (level_dressing.h)

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "game/content/level_data.h"
#include "game/content/route.h"

namespace busway {

using LevelDecorator = std::function<void(GameObject& root, const LevelData& level)>;

// "Level Classic 01": the template cache key of a level, and its root's name.
std::string LevelTemplateKey(const LevelData& level);

// The cached template, built on first use; `decorate` runs once, on the
// freshly built root, so the game can add its own components.
GameObject* BuildLevelTemplate(const LevelData& level, const LevelDecorator& decorate = {});

// The same tree built straight into `scene` (the active one when null) and
// woken there, for a level played once: no template to copy and free.
GameObject* BuildLevel(const LevelData& level, Scene* scene = nullptr);

// The road of piece `index` of `route` under `parent`: a child "PieceNN
// name" with the surface, the centre line, the walls (tag "Barrier") and, on
// Container pieces, the containers beside it.
void BuildRoadPiece(GameObject& parent, const Route& route, int index);

// One hurdle prop (tag "Hurdle", with its collider) under `parent`, standing
// on the ground at the parent's origin, facing along its z. An invisible one
// has the collider and no renderer.
GameObject* BuildHurdleProp(GameObject& parent, HurdleKind kind, bool visible = true);

// Puts a vehicle on a level's spawn point as the game does: on the spawn
// pose, turned round on Reverse levels.
void PlaceOnSpawn(GameObject& vehicle, const GameObject& levelRoot, GameMode mode);

}  // namespace busway
