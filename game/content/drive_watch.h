#pragma once
// DriveWatch: notes what a driven vehicle touched, for the tools that judge a
// drive (validate-levels, drive-to-finish): the first hurdle or barrier hit,
// and whether the finish line was reached. It changes nothing in the game.

#include <string>

#include "engine/core/component.h"

namespace busway {

class DriveWatch : public Component {
 public:
  bool finished() const { return finished_; }
  // Set by the first contact with an object tagged "Hurdle" or "Barrier".
  bool crashed() const { return !touched_.empty(); }
  const std::string& touched() const { return touched_; }  // "Cone03 (Hurdle)"
  double finishTime() const { return finishTime_; }

  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool finished_ = false;
  double finishTime_ = 0.0;
  std::string touched_;
};

}  // namespace busway
