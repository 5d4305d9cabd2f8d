#pragma once
// LastHit: on the player's vehicle, remembers the tag of the last hurdle or
// barrier it touched, or of the bus stop it drove past, so the fail panel can
// say what ended the drive. It only watches; the collision handler decides
// the fail.

#include <string>

#include "engine/core/component.h"
#include "game/content/level_goal_listener.h"

namespace busway {

class LastHit : public Component, public LevelGoalListener {
 public:
  // "Hurdle", "Barrier", "BusStop", or empty while nothing was hit.
  const std::string& tag() const { return tag_; }

  void OnCollisionEnter(const Collision& collision) override;
  void OnStopMissed(BusStop& stop) override;

 private:
  std::string tag_;
};

}  // namespace busway
