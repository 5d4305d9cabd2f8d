#include "game/gameplay/driving_hud.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/content/bus_stop.h"
#include "game/content/level_route.h"
#include "game/gameplay/player_controls.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/gameplay/last_hit.h"
#include "game/gameplay/level_controller.h"
#include "game/state/game_constants.h"
#include "game/state/key_bindings.h"

namespace busway {
namespace {
using GC = GameConstants;

void Show(Ref<Text>& text, std::string value) {
  if (text) text->set_text(std::move(value));
}

// The vehicle spawned by the gameplay controller comes first; the active player is the fallback
// when there is no controller, no spawned vehicle or no VehicleController on it.
VehicleController* PlayerVehicle() {
  GameplayController* gameplay = GameplayController::Instance();
  if (gameplay && gameplay->currentVehicle) {
    if (auto* c = gameplay->currentVehicle->GetComponent<VehicleController>()) return c;
  }
  return VehicleController::ActivePlayer();
}
}  // namespace

// Neutral is tested first, so it hides whatever gear is engaged. Forward gears count from 0, so
// gear 0 reads D1.
std::string DrivingHud::GearLabel(const VehicleController& vehicle) {
  if (vehicle.neutralGear) return "N";
  if (vehicle.currentGear() < 0) return "R";
  return "D" + std::to_string(vehicle.currentGear() + 1);
}

std::string DrivingHud::DriveTime(float seconds) {
  // Rounding to tenths before splitting lets the carry work: 59.96 s becomes 600 tenths and prints
  // 1:00.0, not 0:60.0. Negative times print as 0:00.0.
  int tenths = static_cast<int>(std::lround(std::max(seconds, 0.0f) * 10.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return text;
}

std::string DrivingHud::ControlsHintLine() {
  auto key = [](GameAction action) { return std::string(KeyName(KeyBindings::KeyOf(action))); };
  return key(GameAction::Gas) + " gas  \u00b7  " + key(GameAction::Brake) +
         (PlayerControls::SwapsInReverse() ? " brake, reverse  \u00b7  " : " brake  \u00b7  ") +
         key(GameAction::Left) + ", " + key(GameAction::Right) + " steer  \u00b7  " + key(GameAction::AltGas) + " " +
         key(GameAction::AltLeft) + " " + key(GameAction::AltBrake) + " " + key(GameAction::AltRight) + " too";
}

std::string DrivingHud::FailLine(const std::string& tag) {
  if (tag == "Hurdle") return "You hit a hurdle";
  if (tag == "Barrier") return "You hit a barrier";
  if (tag == "BusStop") return "You missed a stop";
  return "The drive is over";
}

bool DrivingHud::FirstLevel() const {
  // The level being driven says which it is; the selection is only a guess
  // when a run starts straight in a level.
  if (route_) return route_->number == 1;
  // The Classic and Pro selections count from 0, the Reverse one from 1.
  switch (GC::ModeID) {
    case kModeClassic: return GC::SelectedLevel == 0;
    case kModePro: return GC::SelectedProLevel == 0;
    default: return GC::ReverseLevel == 1;
  }
}

void DrivingHud::Start() {
  route_ = FindObjectOfType<LevelRoute>();
  level_ = FindObjectOfType<LevelController>();
  if (controlsHint) controlsHint->SetActive(FirstLevel());
  ShowHint();
  for (BusStop* stop : FindObjectsOfType<BusStop>()) stops_.push_back(stop);
  if (passengersPanel) passengersPanel->SetActive(!stops_.empty());
}

void DrivingHud::Update() {
  VehicleController* vehicle = PlayerVehicle();
  if (vehicle) ShowFigures(*vehicle);
  ShowPassengers();
  ShowOutcome();
  ShowHint();
}

// It follows the bindings while it is up, as the key hints on the buttons do.
void DrivingHud::ShowHint() {
  if (!controlsHint || !controlsHint->activeSelf() || !controlsHintText) return;
  std::string line = ControlsHintLine();
  if (line == shownHint_) return;
  shownHint_ = line;
  // Long key names (Backspace, RightShift) would wrap the one line in two:
  // the letters shrink instead. The default keys' line fits at full size;
  // a longer one gets a size that fits even names in capitals.
  size_t letters = 0;
  for (unsigned char c : line) letters += (c & 0xC0) != 0x80;  // UTF-8: count the first byte of each letter
  constexpr size_t kFullSizeLetters = 69, kShrunkLetters = 64;
  int size = letters <= kFullSizeLetters ? hintFontSize
                                         : static_cast<int>(hintFontSize * kShrunkLetters / letters);
  controlsHintText->set_fontSize(size);
  controlsHintText->set_text(line);
}

void DrivingHud::ShowPassengers() {
  if (stops_.empty()) return;
  int aboard = 0;
  for (const Ref<BusStop>& stop : stops_) aboard += stop ? stop->boarded() : 0;
  if (aboard == shownPassengers_) return;
  shownPassengers_ = aboard;
  Show(passengersText, "Passengers " + std::to_string(aboard));
}

void DrivingHud::ShowFigures(const VehicleController& vehicle) {
  int speed = static_cast<int>(std::lround(vehicle.speed()));
  if (speed != shownSpeed_) {
    shownSpeed_ = speed;
    Show(speedText, std::to_string(speed));
  }
  std::string gear = GearLabel(vehicle);
  if (gear != shownGear_) {
    shownGear_ = gear;
    Show(gearText, gear);
  }
  float at = 0.0f;
  if (route_) {
    at = route_->route.Project(vehicle.transform()->position(), routeHint_, &routeHint_).at;
    int metres = static_cast<int>(std::ceil(std::max(route_->finishAt - at, 0.0f)));
    if (metres != shownMetres_) {
      shownMetres_ = metres;
      Show(distanceText, std::to_string(metres) + " m to finish");
    }
  }
  // The clock starts with the first movement, so the loading cover and a
  // player who waits before driving add nothing.
  bool over = GC::isComplete || GC::isFailed;
  if (!moving_ && vehicle.speed() > 0.5f) {
    moving_ = true;
    startAt_ = at;
  }
  if (moving_ && !over) driveSeconds_ += Time::deltaTime();
  if (controlsHint && controlsHint->activeSelf()) {
    if (!(level_ && level_->introPlaying())) hintElapsed_ += Time::deltaTime();
    if (hintElapsed_ > hintSeconds || (moving_ && std::fabs(at - startAt_) > hintMetres) || over) {
      controlsHint->SetActive(false);
    }
  }
}

// Written as soon as the level ends, while the panels are still closed, so
// their first frame on screen already carries the line.
void DrivingHud::ShowOutcome() {
  if (!failWritten_ && GC::isFailed && !GC::isComplete) {
    failWritten_ = true;
    std::string tag;
    if (VehicleController* vehicle = PlayerVehicle()) {
      if (auto* hit = vehicle->gameObject()->GetComponent<LastHit>()) tag = hit->tag();
    }
    Show(failReason, FailLine(tag));
  }
}

void DrivingHud::RemapRefs(const RefRemap& remap) {
  remap(speedText);
  remap(gearText);
  remap(distanceText);
  remap(controlsHint);
  remap(controlsHintText);
  remap(passengersText);
  remap(passengersPanel);
  remap(failReason);
}

}  // namespace busway
