#pragma once
// The gameplay scene's publish/subscribe hub: gear changes, the visibility of
// the driving interface and the pause of everything. All state is static, so
// the hub works without an instance in the scene.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace busway {

class EventsManager : public Component {
 public:
  using OnGearChange = Delegate<int>;         // gear code: 0 drive, 1 neutral, 2 reverse
  using OnGameplayUI = Delegate<bool>;        // true: show the driving interface
  using OnPauseEverything = Delegate<bool>;   // true: a panel opened, pause

  static inline Event<int> onGearChanged;
  static inline Event<bool> onGameplayUI;
  static inline Event<bool> onPauseEverything;

  static void DoFireGearChangeEvent(int gear) { onGearChanged.Fire(gear); }
  static void DoFireGameplayUIEvent(bool isVisible) { onGameplayUI.Fire(isVisible); }
  static void DoFireGamePauseEverythingEvent(bool isVisible) { onPauseEverything.Fire(isVisible); }

  // Every list back to empty, as at process start.
  static void Reset() {
    onGearChanged.Clear();
    onGameplayUI.Clear();
    onPauseEverything.Clear();
  }
};

}  // namespace busway
