#pragma once
// What the complete, fail and pause panels share: opening one hides the
// driving interface and freezes the game, closing it lets the game run again.
// Each controller sits on its panel, so enabling is opening.

#include "engine/core/component.h"
#include "game/state/events_manager.h"

namespace busway {

class OutcomePanel : public Component {
 public:
  void OnEnable() override {
    EventsManager::DoFireGameplayUIEvent(false);
    EventsManager::DoFireGamePauseEverythingEvent(true);
  }
  void OnDisable() override { EventsManager::DoFireGamePauseEverythingEvent(false); }
};

}  // namespace busway
