#include "game/state/game_state.h"

#include "engine/core/static_state.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"

namespace busway {

void ResetGameState() {
  GameConstants::ResetToInitial();
  EventsManager::Reset();
  StaticState::ResetAll();  // singletons and whatever registered itself
}

}  // namespace busway
