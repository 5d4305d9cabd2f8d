#pragma once
// What each thing a level is built of is called, and the colour it has, in
// render-level's pictures: a map, so every kind has a colour of its own,
// unlike any other kind's (the game's materials reuse colours: the striped
// boards' red is the end wall's), and the legend names every colour drawn.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/color.h"

namespace busway {

struct MapKind {
  std::string label;
  Color color;
  bool ring = false;  // its swatch is a ring, as it is drawn on the map
};

// Every kind of the map, in the order a legend lists them.
const std::vector<MapKind>& MapKinds();
// The kind an object a level template draws belongs to: found by its name,
// or for a part of a prop, a stop or a bay, by the object it is part of.
// Unknown objects are "Other".
const MapKind& MapKindOf(const GameObject& o);
// The map's own marks, which stand for no object.
const MapKind& MapMark(const std::string& label);

}  // namespace busway
