#pragma once
// The game's process-wide statics back at their starting values (tests).

namespace busway {

void ResetGameState();

}  // namespace busway
