#pragma once
// VehicleRecorder: records what drove its vehicle at every physics step and
// plays it back. A replay first puts the vehicle back where the recording
// started (pose, velocities, gear, engine), then feeds the recorded steps in
// place of the driver's; the world being deterministic, it ends where the
// recording ended. Sits beside the VehicleController it records.
//
// The dashboard's requests act on the active player vehicle's recorder:
// StartStopRecord, StartStopReplay and StopRecordAndReplay.

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/drive_frame.h"
#include "engine/vehicle/vehicle_controller.h"

namespace busway {

class VehicleRecorder : public Component {
 public:
  enum class Mode { Neutral, Record, Play };

  // Ten minutes of steps; a recording stops (with a log line) when it is full.
  size_t maxFrames = 30000;

  Mode mode() const { return mode_; }
  size_t recordedFrames() const { return frames_.size(); }
  size_t playhead() const { return playhead_; }
  // The recorded steps, oldest first.
  const std::vector<DriveFrame>& frames() const { return frames_; }

  // Each toggles its own mode; starting one ends the other.
  void Record();
  void Play();
  void Stop();

  static void StartStopRecord();
  static void StartStopReplay();
  static void StopRecordAndReplay();

  // Called by the controller at every physics step with what is about to
  // drive it: kept while recording, replaced while playing.
  void OnDriveStep(DriveFrame& frame);

  VehicleRecorder() = default;
  // Copies configuration only: a copy holds no recording.
  VehicleRecorder(const VehicleRecorder& other) : Component(other), maxFrames(other.maxFrames) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  static VehicleRecorder* PlayerRecorder();
  VehicleController* FindController();

  Ref<VehicleController> controller_;
  Mode mode_ = Mode::Neutral;
  std::vector<DriveFrame> frames_;
  DriveSnapshot start_;
  size_t playhead_ = 0;
};

}  // namespace busway
