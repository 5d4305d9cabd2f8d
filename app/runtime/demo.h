#pragma once
// The headless demo: a level of the gameplay scene driven to its finish by
// the autopilot, its result printed. Without --data-dir the run keeps its
// progress in a temporary folder, so a demo never unlocks a player's levels.

#include "app/runtime/launch_options.h"

namespace busway {

// 0 when the autopilot reached the finish, 1 when it did not, 2 when the game
// could not start.
int RunDemo(LaunchOptions options);

}  // namespace busway
