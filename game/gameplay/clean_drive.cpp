#include "game/gameplay/clean_drive.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {
// A paused game runs at a millionth; slow motion is anything between that and full speed.
constexpr double kPausedScale = 0.001, kFullScale = 0.999;

bool Over() { return GameConstants::isComplete || GameConstants::isFailed; }
}  // namespace

void CleanDrive::Start() { recorder_ = gameObject()->GetComponent<VehicleRecorder>(); }

void CleanDrive::Update() {
  if (Over()) return;
  double scale = Time::timeScale();
  if (scale > kPausedScale && scale < kFullScale) slowed_ = true;
  if (recorder_ && recorder_->mode() == VehicleRecorder::Mode::Play) replayed_ = true;
}

void CleanDrive::OnCollisionEnter(const Collision&) {
  if (!Over()) touched_ = true;
}

}  // namespace busway
