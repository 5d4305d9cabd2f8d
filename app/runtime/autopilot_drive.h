#pragma once
// The autopilot at the wheel of the running level's player vehicle, through
// the physics, frame by frame, until the finish, a touch, or the time limit.

#include <functional>
#include <string>

namespace busway {

struct AutopilotDrive {
  bool finished = false;
  std::string expected;  // when not finished: what was wanted ...
  std::string got;       // ... and what happened instead
  double seconds = 0;    // game time driven
};

// `frame` runs one frame of the game.
AutopilotDrive DriveToFinish(const std::function<void()>& frame);

}  // namespace busway
