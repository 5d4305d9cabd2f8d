#pragma once
// LevelAtmosphere: on a level template's root, sets the light and the air of
// the level's look when the level is spawned (the sky, the sun, the ambient
// light, the fog and the ground beyond the land), switches the player's
// headlights on in the evening, and on a wet road lowers the player's grip
// through the drive model. The scene's own light is built first; this comes
// after it, so a level always shows its own look.

#include "engine/core/component.h"
#include "game/content/level_data.h"

namespace busway {

// The share of a vehicle's grip that a level's road gives it: below 1 on wet roads.
float RoadGrip(LevelLook look);

class LevelAtmosphere : public Component {
 public:
  LevelLook look = LevelLook::Day;
  void Start() override;

 private:
  bool applied_ = false;
};

}  // namespace busway
