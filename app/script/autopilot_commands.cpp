// drive-to-finish: the autopilot drives the player's vehicle to the finish
// line of the running level through the physics, as a player would.

#include <cstdio>
#include <string>

#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/autopilot.h"
#include "game/content/content.h"

namespace busway {

void RegisterAutopilotCommands() {
  ScriptCommands::Register({"drive-to-finish", "drive-to-finish", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) {
    VehicleController* vehicle = VehicleController::ActivePlayer();
    if (!vehicle) return CommandOutcome::Fail("a player vehicle in the scene", "none");
    auto* route = FindObjectOfType<LevelRoute>();
    if (!route) return CommandOutcome::Fail("a level in the scene", "none");
    GameObject* car = vehicle->gameObject();
    auto* watch = car->GetComponent<DriveWatch>();
    if (!watch) watch = car->AddComponent<DriveWatch>();
    auto* pilot = car->GetComponent<Autopilot>();
    if (!pilot) pilot = car->AddComponent<Autopilot>();
    pilot->level = route;
    Ref<DriveWatch> watchRef = watch;
    Ref<Autopilot> pilotRef = pilot;
    double start = Time::time();
    while (Time::time() - start < kDriveTimeLimit) {
      ctx.Frames(1);
      if (!watchRef || !pilotRef) return CommandOutcome::Fail("the finish line", "the vehicle gone");
      if (watchRef->finished()) return CommandOutcome::Pass();
      if (watchRef->crashed()) return CommandOutcome::Fail("the finish line", "a touch of " + watchRef->touched());
      if (pilotRef->planFailed()) return CommandOutcome::Fail("a way to the finish", pilotRef->planError());
    }
    char got[96];
    std::snprintf(got, sizeof got, "%.0f m of %.0f m after %.0f s of game time", pilotRef->progress(),
                  route->finishAt, kDriveTimeLimit);
    return CommandOutcome::Fail("the finish line", got);
  }});
}

}  // namespace busway
