#pragma once
// DriveWatch: notes what a driven vehicle touched, for the tools that judge a
// drive (validate-levels, drive-to-finish): the first hurdle or barrier hit,
// the first stop driven past, and whether the finish line (or the parking
// bay) was reached. It changes nothing in the game.

#include <string>

#include "engine/core/component.h"
#include "game/content/level_goal_listener.h"

namespace busway {

class DriveWatch : public Component, public LevelGoalListener {
 public:
  bool finished() const { return finished_; }
  // Set by the first contact with an object tagged "Hurdle" or "Barrier".
  bool crashed() const { return !touched_.empty(); }
  const std::string& touched() const { return touched_; }  // "Cone03 (Hurdle)"
  double finishTime() const { return finishTime_; }
  // The first stop driven past unserved ("BusStop02"), or empty.
  const std::string& missedStop() const { return missedStop_; }
  int stopsServed() const { return stopsServed_; }

  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  void OnStopServed(BusStop&) override { ++stopsServed_; }
  void OnStopMissed(BusStop& stop) override;
  void OnParked(ParkingBay&) override;

 private:
  bool finished_ = false;
  double finishTime_ = 0.0;
  std::string touched_;
  std::string missedStop_;
  int stopsServed_ = 0;
  void Finish();
};

}  // namespace busway
