/*
 * Latches the first outcome each callback reports: a missed stop rules out a finish, and a finish
 * ends the recording of contacts and misses.
 */
#include "game/content/drive_watch.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/content/bus_stop.h"
#include "engine/physics/physics.h"

namespace busway {

void DriveWatch::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  // An earlier touch does not block Finish(), so a drive can end both crashed and finished.
  if (!other || !touched_.empty() || finished_) return;
  if (other->CompareTag("Hurdle") || other->CompareTag("Barrier")) {
    touched_ = other->name() + " (" + other->tag() + ")";
  }
}

void DriveWatch::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("FinishLine")) Finish();
}

void DriveWatch::OnStopMissed(BusStop& stop) {
  if (missedStop_.empty() && !finished_) missedStop_ = stop.gameObject()->name();
}

void DriveWatch::OnParked(ParkingBay&) { Finish(); }

void DriveWatch::Finish() {
  // Line and bay both end here; the first to arrive sets the time.
  if (finished_ || !missedStop_.empty()) return;
  finished_ = true;
  finishTime_ = Time::time();
}

}  // namespace busway
