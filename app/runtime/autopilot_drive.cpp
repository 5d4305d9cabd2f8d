/*
 * Seats an autopilot and a watcher on the active player vehicle, then runs the caller's frames and
 * polls both after each one until something ends the drive. Vehicle and level must already be in
 * the scene, as neither is waited for. A finish, touch, missed stop or failed plan ends it early;
 * otherwise the level's own time limit does.
 */
#include "app/runtime/autopilot_drive.h"

#include <cstdio>

#include "engine/core/core.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/autopilot.h"
#include "game/content/content.h"

namespace busway {

AutopilotDrive DriveToFinish(const std::function<void()>& frame) {
  AutopilotDrive drive;
  VehicleController* vehicle = VehicleController::ActivePlayer();
  auto* route = FindObjectOfType<LevelRoute>();
  if (!vehicle || !route) {
    drive.expected = vehicle ? "a level in the scene" : "a player vehicle in the scene";
    drive.got = "none";
    return drive;
  }
  GameObject* car = vehicle->gameObject();
  auto* watch = car->GetComponent<DriveWatch>();
  if (!watch) watch = car->AddComponent<DriveWatch>();
  auto* pilot = car->GetComponent<Autopilot>();
  if (!pilot) pilot = car->AddComponent<Autopilot>();
  pilot->level = route;
  // A frame may destroy the vehicle, so the loop tests these before each use.
  Ref<DriveWatch> watchRef = watch;
  Ref<Autopilot> pilotRef = pilot;
  const double limit = DriveTimeLimit(*route);
  // The limit counts game time: only frames that advance Time::time() bring it nearer.
  double start = Time::time();
  auto fail = [&](std::string expected, std::string got) {
    drive.expected = std::move(expected);
    drive.got = std::move(got);
    drive.seconds = Time::time() - start;
    return drive;
  };
  while (Time::time() - start < limit) {
    frame();
    if (!watchRef || !pilotRef) return fail("the finish line", "the vehicle gone");
    // Tested before the failures, so a frame that reports both a finish and a touch counts as
    // finished.
    if (watchRef->finished()) {
      drive.finished = true;
      drive.seconds = Time::time() - start;
      return drive;
    }
    if (watchRef->crashed()) return fail("the finish line", "a touch of " + watchRef->touched());
    if (!watchRef->missedStop().empty()) return fail("every stop served", watchRef->missedStop() + " missed");
    if (pilotRef->planFailed()) return fail("a way to the finish", pilotRef->planError());
  }
  char got[96];
  std::snprintf(got, sizeof got, "%.0f m of %.0f m after %.0f s of game time", pilotRef->progress(), route->finishAt,
                limit);
  return fail("the finish line", got);
}

}  // namespace busway
