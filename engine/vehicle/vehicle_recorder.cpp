/*
 * Keeps a list of drive frames plus the snapshot they started from, and swaps those frames in for
 * the live ones during a replay. Record and Play only prepare the state and set the mode; the work
 * is done in OnDriveStep, which the controller calls once per driven step. The static requests
 * find the player's recorder first and do nothing but warn if there is none.
 */
#include "engine/vehicle/vehicle_recorder.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace busway {

void VehicleRecorder::OnEnable() { FindController(); }

VehicleController* VehicleRecorder::FindController() {
  // The controller may be added after the recorder: look again until found.
  if (!controller_) controller_ = GetComponent<VehicleController>();
  // Attaching on each call makes the recorder used last the one the controller calls.
  if (VehicleController* c = controller_.get()) c->AttachRecorder(this);
  return controller_.get();
}

void VehicleRecorder::OnDisable() {
  mode_ = Mode::Neutral;
  if (VehicleController* c = controller_.get()) c->DetachRecorder(this);
}

void VehicleRecorder::Record() {
  if (mode_ == Mode::Record) {
    mode_ = Mode::Neutral;
    return;
  }
  VehicleController* c = FindController();
  if (!c || !isActiveAndEnabled()) {
    Log::Warning("VehicleRecorder: cannot record without an enabled VehicleController");
    return;
  }
  frames_.clear();
  // One allocation when the recording starts, none per step.
  frames_.reserve(maxFrames);
  start_ = c->CaptureSnapshot();
  playhead_ = 0;
  mode_ = Mode::Record;
}

void VehicleRecorder::Play() {
  if (mode_ == Mode::Play) {
    mode_ = Mode::Neutral;
    return;
  }
  VehicleController* c = FindController();
  if (!c || !isActiveAndEnabled()) {
    Log::Warning("VehicleRecorder: cannot replay without an enabled VehicleController");
    return;
  }
  if (frames_.empty()) {
    mode_ = Mode::Neutral;
    Log::Warning("VehicleRecorder: nothing recorded to replay");
    return;
  }
  // The frames are only inputs, so they repeat the drive only from the state they were recorded
  // in.
  c->RestoreSnapshot(start_);
  playhead_ = 0;
  mode_ = Mode::Play;
}

void VehicleRecorder::Stop() { mode_ = Mode::Neutral; }

void VehicleRecorder::OnDriveStep(DriveFrame& frame) {
  if (mode_ == Mode::Record) {
    // The step that finds the list full is not stored, but still drives the vehicle.
    if (frames_.size() >= maxFrames) {
      Log::Warning("VehicleRecorder: recording full after " + std::to_string(frames_.size()) + " steps, stopped");
      mode_ = Mode::Neutral;
      return;
    }
    frames_.push_back(frame);
  } else if (mode_ == Mode::Play) {
    // Play refuses an empty list, so the first index is valid. With 3 frames, the third read moves
    // the playhead to 3 and ends the replay in that same step.
    frame = frames_[playhead_++];
    if (playhead_ >= frames_.size()) mode_ = Mode::Neutral;
  }
}

VehicleRecorder* VehicleRecorder::PlayerRecorder() {
  VehicleController* player = VehicleController::ActivePlayer();
  VehicleRecorder* recorder = player ? player->GetComponent<VehicleRecorder>() : nullptr;
  if (!recorder) Log::Warning("VehicleRecorder: the player vehicle has no recorder");
  return recorder;
}

void VehicleRecorder::StartStopRecord() {
  if (VehicleRecorder* r = PlayerRecorder()) r->Record();
}

void VehicleRecorder::StartStopReplay() {
  if (VehicleRecorder* r = PlayerRecorder()) r->Play();
}

void VehicleRecorder::StopRecordAndReplay() {
  if (VehicleRecorder* r = PlayerRecorder()) r->Stop();
}

}  // namespace busway
