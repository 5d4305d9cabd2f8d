#pragma once
// Paints a garage vehicle: the garage's display model as the player browses,
// and the vehicle spawned in a level (VehiclePaint on its template), from the
// paint stored for it ("Paint.<i>", clamped into the paints there are).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/color.h"

namespace busway {

// Gives every renderer under `root` drawn with the vehicle's paint (the
// material "Paint <name>") one new material of `color`; the template or the
// model the renderers were copied from keeps its own.
void RepaintVehicle(GameObject& root, Color color);

// The paint stored for vehicle `index`, clamped into 0 ... paintCount (0 is
// the vehicle's own colour).
int StoredPaint(int vehicleIndex, int paintCount);

class VehiclePaint : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  int vehicleIndex = 0;
  std::vector<Color> paints;  // paint 1 first; paint 0 is the vehicle's own

  void Awake() override;
};

}  // namespace busway
