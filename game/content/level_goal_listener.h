#pragma once
// LevelGoalListener: what a component on a vehicle implements to hear of the
// level's goals as that vehicle meets them: a stop served or driven past,
// the parking bay reached. The stops and bays call every listener on the
// vehicle's object; the game ends the level from them, the tools judge the
// drive from them.

namespace busway {

class BusStop;
class ParkingBay;

class LevelGoalListener {
 public:
  virtual ~LevelGoalListener() = default;
  virtual void OnStopServed(BusStop&) {}
  virtual void OnStopMissed(BusStop&) {}
  virtual void OnParked(ParkingBay&) {}
};

}  // namespace busway
