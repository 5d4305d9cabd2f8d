#pragma once
// The results on the complete panel: a row of three star places (`StarSlot1`
// ... `StarSlot3`, dim) holding the stars won (`ResultStar1` ... `ResultStar3`,
// gold, shown per star), the time (`ResultTime`) and the best (`BestTime`)
// side by side under them, and the coins earned (`CoinsEarned`). The panel's
// own builder calls it and leaves the band from 220 down to -90 units (about
// the panel's centre) to it.

#include "engine/core/game_object.h"

namespace busway {

class ResultsBoard;

ResultsBoard* BuildResultsBoard(GameObject* levelComplete);

}  // namespace busway
