#pragma once
// LevelRoute: sits on the root of every level template and keeps the level's
// route and how it is driven, so tools (the autopilot, the level pictures) can
// find the road of the running level without parsing files again.

#include "engine/core/component.h"
#include "game/content/level_data.h"
#include "game/content/route.h"

namespace busway {

class LevelRoute : public Component {
 public:
  LevelRoute() = default;
  LevelRoute(const LevelRoute&) = default;

  Route route;
  GameMode mode = GameMode::Classic;
  int number = 1;  // 1-based within the mode
  int duration = 60;  // seconds, from the level file
  float spawnAt = 0.0f;
  LevelLook look = LevelLook::Day;
  FinishKind finish = FinishKind::Line;
  // Where the finish trigger's (or the parking bay's) near edge lies along the route.
  float finishAt = 0.0f;
  bool drivenBackwards() const { return mode == GameMode::Reverse; }
};

}  // namespace busway
