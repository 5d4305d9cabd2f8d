/*
 * Boots a runtime, waits for the controls, lets the autopilot drive and turns its result into a
 * printed line and an exit code. The waits and the drive all advance through the same
 * runtime.Frame(), so nothing happens between frames. The level's name is read before the drive,
 * and the result is printed after the runtime has quit.
 */
#include "app/runtime/demo.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "app/runtime/autopilot_drive.h"
#include "app/runtime/game_runtime.h"
#include "app/runtime/temporary_folder.h"
#include "engine/core/core.h"
#include "engine/ui/ui_driver.h"
#include "game/scenes/game_scenes.h"

namespace busway {
namespace {

// The loading cover and, on a first visit, the intro keep the controls away for
// up to about 13 s.
constexpr double kControlsWait = 30.0;
// The finish animation, then the complete panel.
constexpr double kOutcomeWait = 4.0;

bool ControlsUp() {
  GameObject* controls = GameObject::Find("Controls");
  return controls && controls->activeInHierarchy();
}

}  // namespace

int RunDemo(LaunchOptions options) {
  // Declared before the runtime, so it is destroyed after it: the folder outlives everything that
  // writes there.
  TemporaryFolder scratch("busway-demo");
  if (options.dataDir.empty()) {
    if (scratch.path().empty()) {
      std::cerr << "busway: cannot make a temporary folder for the demo\n";
      return 2;
    }
    options.dataDir = scratch.path();
  }
  // Scene 0 is also the option's default, so asking for it explicitly starts gameplay too.
  if (options.scene == 0) options.scene = kGameplayScene;
  GameRuntime runtime(options);
  if (!runtime.Boot()) return 2;
  auto runFor = [&runtime](double seconds, bool (*until)()) {
    double end = Time::unscaledTime() + seconds;
    while (runtime.running() && Time::unscaledTime() < end && !(until && until())) runtime.Frame();
  };
  // Running out of time is no failure here; the drive is tried anyway and reports what it lacks.
  runFor(kControlsWait, &ControlsUp);
  std::string level = UiDriver::TextOf("LevelLabel").value_or("the level");
  AutopilotDrive drive = DriveToFinish([&runtime] { runtime.Frame(); });
  if (drive.finished) runFor(kOutcomeWait, nullptr);
  runtime.Quit();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", drive.seconds);
  if (drive.finished) {
    std::cout << "Demo: the autopilot drove " << level << " to the finish in " << seconds << " s of game time\n";
    return 0;
  }
  std::cout << "Demo: the autopilot did not finish " << level << ": expected " << drive.expected << ", got "
            << drive.got << "\n";
  return 1;
}

}  // namespace busway
