#pragma once
// The dressing every level gets from its route, so generated levels get it
// too: laid out here, brought to life by the game's components (which find
// the pieces by these names). Choices are seeded by the level's mode and
// number, so a level looks the same on every run.
//
// Under the level root:
//   "Floor"         a ground plane under the whole level
//   "GuideArrows"   "Arrow01"...: guide arrows before the turns (tag "Arrow",
//                   a trigger, the chevron on a child)
//   "SeeThrough"    "Building01": a building over a bend, its trigger child
//                   "TransparentTrigger" covering the road under it, and
//                   its two pillars
//   "RampZones"     "RampZone01": a trigger across a straight, with its marking
//   "Scenery"       trees (layer 31) and small buildings (layer 30), off the road
//   "AnimatedProps" "SpinningSign01"...: turning signs at the road's edge,
//                   with a collider and a looping "Spin" animation that
//                   turns their child "Face" (the post and the board)
//   "BallToy"       some levels only: "Ball" (a light ball on the road) and its
//                   two companions "Ball1" and "Ball2" beside it

#include "engine/core/game_object.h"
#include "game/content/level_data.h"
#include "game/content/route.h"

namespace busway {

inline constexpr int kSmallBuildingLayer = 30;
inline constexpr int kPropLayer = 31;

void DressLevel(GameObject& root, const LevelData& level, const Route& route);

}  // namespace busway
