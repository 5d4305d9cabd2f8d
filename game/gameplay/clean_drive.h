#pragma once
// CleanDrive: on the player's vehicle, tells whether the drive so far was
// clean, as the third star asks: nothing touched (a hurdle or a barrier ends
// the level anyway; this catches the ball and the signs), no slow motion and
// no replay of a recording. It stops watching once the level is over, so the
// panels' frozen time does not count.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_recorder.h"

namespace busway {

class CleanDrive : public Component {
 public:
  bool clean() const { return !touched_ && !slowed_ && !replayed_; }
  bool touched() const { return touched_; }
  bool slowed() const { return slowed_; }
  bool replayed() const { return replayed_; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void RemapRefs(const RefRemap& remap) override { remap(recorder_); }

 private:
  Ref<VehicleRecorder> recorder_;
  bool touched_ = false, slowed_ = false, replayed_ = false;
};

}  // namespace busway
