#pragma once
// The one pattern of every covered scene change: a full-screen cover shown for
// a fixed wait in REAL time, so it runs while an open panel holds the time
// scale near zero.
//
//   Entry: show the scene's cover, wait 2 s, hide it (run when a scene starts).
//   Exit:  the button handler shows its cover first; the routine waits 1.5 s,
//          then runs its step (e.g. a flag) and loads the target scene.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace busway {

class LoadingCover {
 public:
  static constexpr double kEntrySeconds = 2.0;
  static constexpr double kExitSeconds = 1.5;
  // Target for Exit: load the active scene's build index again.
  static constexpr int kReloadActiveScene = -1;

  static Routine Entry(Ref<GameObject> cover, double seconds = kEntrySeconds);
  static Routine Exit(int targetScene, std::function<void()> beforeLoad = nullptr,
                      double seconds = kExitSeconds);
};

}  // namespace busway
