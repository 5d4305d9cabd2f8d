#pragma once
// A vehicle at rest steps the same way step after step: the same tuning,
// inputs, gearbox and motion give the same result bit for bit (DriveModel is
// deterministic), so the step a standing vehicle took is remembered, and the
// next one asked with exactly the same everything is answered from it. A bus
// waiting at a stop with its brake held spends a tenth of a drive that way.
// (It is a repeat, not a fixed point: the body hands back a yaw rate of -0
// that the step returns as 0, and that a body at rest keeps as it is.)

#include "engine/vehicle/drive_model.h"

namespace busway {

class DriveRest {
 public:
  // DriveModel::Drive, answered from the step remembered when it is that
  // step again. A step that starts with the vehicle moving ends with it
  // moving (or just stopped): nothing to look up and nothing worth
  // remembering; inline, so a moving vehicle pays one comparison, not a call.
  void Drive(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
             const DriveAids& aids, float dt, Gearbox& gearbox, DriveState& state) {
    if (state.u != 0.0f) {
      remembered_ = false;
      DriveModel::Drive(tuning, conditions, in, aids, dt, gearbox, state);
    } else {
      DriveStanding(tuning, conditions, in, aids, dt, gearbox, state);
    }
  }

  // Steps answered without the model, for tests.
  long skipped() const { return skipped_; }

 private:
  void DriveStanding(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
                     const DriveAids& aids, float dt, Gearbox& gearbox, DriveState& state);
  bool Repeats(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
               const DriveAids& aids, float dt, const Gearbox& gearbox, const DriveState& state) const;

  // Remembered only when the vehicle starts and ends the step standing: while
  // it moves no two steps are alike, and keeping each would cost more than it
  // saves.
  bool remembered_ = false;
  DriveTuning tuning_;
  DriveConditions conditions_;
  DriveInputs inputs_;
  DriveAids aids_;
  float dt_ = 0.0f;
  Gearbox gearboxIn_, gearboxOut_;
  DriveState stateIn_, stateOut_;
  long skipped_ = 0;
};

}  // namespace busway
