#pragma once
// BusStop: one stop of a level, on the object over its stretch of road (a
// trigger from a little before its bay to a few metres past it). A vehicle
// that stands still (below kStillSpeed for kStopServeSeconds) with the door
// on the stop's side inside the bay serves it: the doors open, the waiting
// passengers board one by one, and the doors close behind the last. A
// vehicle whose every corner has passed the bay's end with the stop unserved
// has missed it. Either is told to the vehicle's listeners, once.

#include <string>

#include "game/content/goal_area.h"

namespace busway {

class BusStop : public GoalArea {
 public:
  StopSide side = StopSide::Right;
  int passengers = 3;  // waiting at the shelter: "Passenger01"... below the stop
  float boardSeconds = 0.4f;  // between one passenger boarding and the next

  bool served() const { return served_; }
  bool missed() const { return missed_; }
  int boarded() const { return boarded_; }

  // Where the door on the stop's side of a vehicle is, in the world: at the
  // side of the body, a quarter of its length back from the front. `guess`,
  // when given, is the piece the body stood on last (Route::ProjectFrom),
  // and is set to the one it stands on now.
  Vector3 DoorPoint(const VehicleController& vehicle, StopSide side, const Route& route, int* guess = nullptr) const;

  void FixedUpdate() override;

 protected:
  void Left(VehicleController& vehicle) override;

 private:
  void CheckPassed(VehicleController& vehicle);
  void Board();

  Ref<VehicleController> servedBy_;
  bool served_ = false, missed_ = false;
  int boarded_ = 0;
  float boardClock_ = 0.0f;
  int bodyPiece_ = -1, doorPiece_ = -1;  // the pieces the last step found
};

}  // namespace busway
