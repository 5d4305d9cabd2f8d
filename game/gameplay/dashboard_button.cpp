/*
 * Turns dashboard presses into changes on the active player vehicle and shows aids and lights as a
 * tint. OnClicked runs Press, which picks the effect by type, then Check, which reads the vehicle
 * back into the image. Act sends the two gear types straight to Gearup or GearDown and the rest
 * through OnClicked. The aid and light states live on the vehicle, so Check can run at any time;
 * isReverse is static and shared by all the buttons.
 */
#include "game/gameplay/dashboard_button.h"

#include "engine/core/application.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recorder.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {

// The comma expression registers the reset during static initialisation and yields true. isReverse
// belongs to no single button, so it needs a reset of its own.
const bool kResetRegistered = (StaticState::Register("DashboardButton::isReverse",
                                                     [] { DashboardButton::isReverse = false; }),
                               true);

const Color kOn{1.0f, 1.0f, 1.0f, 1.0f};
const Color kOff{0.25f, 0.25f, 0.25f, 1.0f};

// The indicator toggles: the same button again turns the indicators off.
void Toggle(VehicleLights& lights, IndicatorsOn state) {
  // The states exclude one another: Left then Right gives Right, and Right again gives Off.
  lights.indicatorsOn = lights.indicatorsOn == state ? IndicatorsOn::Off : state;
}

// Puts the vehicle into `gear` the way every gear button does.
void Shift(VehicleController& vehicle, int gear, int hubCode) {
  vehicle.ShiftTo(gear);
  vehicle.neutralGear = false;
  FollowCamera::ChangeCamera();
  // Fired last, so that listeners find the gear already changed.
  EventsManager::DoFireGearChangeEvent(hubCode);
}

}  // namespace

const char* DashboardButton::NameOf(ButtonType type) {
  // Must keep the order of ButtonType, whose value is the index: HazardLights is 14 and so is its
  // name here. A value outside the table, even a negative one, which the cast makes huge, gives
  // "Dashboard".
  static const char* const kNames[] = {"Start", "ABS", "ESP", "TCS", "Headlights", "LeftIndicator", "RightIndicator",
                                       "Gear", "Low", "Med", "High", "SH", "GearUp", "GearDown", "HazardLights",
                                       "SlowMo", "Record", "Replay", "Neutral", "ChangeCamera"};
  auto i = static_cast<size_t>(type);
  return i < std::size(kNames) ? kNames[i] : "Dashboard";
}

// Buttons can be enabled before the vehicle is spawned; by the first frame it is there.
void DashboardButton::Start() {
  isReverse = false;
  Check();
}

// After everything that may switch a lamp or an aid this frame.
void DashboardButton::LateUpdate() { Check(); }

void DashboardButton::OnEnable() {
  (void)kResetRegistered;
  // Does nothing while there is no vehicle; Start and LateUpdate check again.
  Check();
  if (GameConstants::ModeID == kModeReverse) StartCoroutine(changeGearforSpecificMode());
}

void DashboardButton::OnClicked() {
  // Press dereferences the active vehicle without a test of its own, so it must be ruled out here.
  if (!VehicleController::ActivePlayer()) return;
  Press();
  Check();
}

// Through OnClicked both gear types would end in ChangeGear, which engages first; here GearUp
// means reverse and GearDown means drive.
void DashboardButton::Act() {
  switch (_buttonType) {
    case ButtonType::GearUp: Gearup(); break;
    case ButtonType::GearDown: GearDown(); break;
    default: OnClicked(); break;
  }
}

void DashboardButton::Press() {
  VehicleController& vehicle = *VehicleController::ActivePlayer();
  switch (_buttonType) {
    case ButtonType::Start: vehicle.KillOrStartEngine(); break;
    case ButtonType::ABS: vehicle.aids.abs = !vehicle.aids.abs; break;
    case ButtonType::ESP: vehicle.aids.esp = !vehicle.aids.esp; break;
    case ButtonType::TCS: vehicle.aids.tcs = !vehicle.aids.tcs; break;
    case ButtonType::SH: vehicle.aids.steeringAssist = !vehicle.aids.steeringAssist; break;
    case ButtonType::Headlights:
      // Not a toggle: a second press leaves the low beam on.
      vehicle.lights.lowBeamHeadLightsOn = true;
      vehicle.lights.highBeamHeadLightsOn = false;
      break;
    case ButtonType::LeftIndicator: Toggle(vehicle.lights, IndicatorsOn::Left); break;
    case ButtonType::RightIndicator: Toggle(vehicle.lights, IndicatorsOn::Right); break;
    case ButtonType::HazardLights: Toggle(vehicle.lights, IndicatorsOn::All); break;
    case ButtonType::Gear: break;
    case ButtonType::Low: QualitySettings::SetQualityLevel(1); break;
    case ButtonType::Med: QualitySettings::SetQualityLevel(3); break;
    case ButtonType::High: QualitySettings::SetQualityLevel(5); break;
    case ButtonType::GearUp:
    case ButtonType::GearDown: ChangeGear(); break;
    // Any scale but exactly 0.2 goes to 0.2, and 0.2 goes back to 1. CleanDrive counts 0.2 as slow
    // motion, so using this costs the clean drive.
    case ButtonType::SlowMo: Time::set_timeScale(Time::timeScale() == 0.2 ? 1.0 : 0.2); break;
    case ButtonType::Record: VehicleRecorder::StartStopRecord(); break;
    case ButtonType::Replay: VehicleRecorder::StartStopReplay(); break;
    // Acts on the recorder and leaves the gearbox alone.
    case ButtonType::Neutral: VehicleRecorder::StopRecordAndReplay(); break;
    case ButtonType::ChangeCamera: FollowCamera::ChangeCamera(); break;
  }
}

void DashboardButton::Check() {
  bool tinted = _buttonType == ButtonType::ABS || _buttonType == ButtonType::ESP || _buttonType == ButtonType::TCS ||
                _buttonType == ButtonType::SH || _buttonType == ButtonType::Headlights;
  // Other types keep the colour the scene gave them.
  if (!tinted) return;
  auto* image = GetComponent<Image>();
  VehicleController* vehicle = VehicleController::ActivePlayer();
  if (!image || !vehicle) return;
  bool on = false;
  switch (_buttonType) {
    case ButtonType::ABS: on = vehicle->aids.abs; break;
    case ButtonType::ESP: on = vehicle->aids.esp; break;
    case ButtonType::TCS: on = vehicle->aids.tcs; break;
    case ButtonType::SH: on = vehicle->aids.steeringAssist; break;
    // Only Headlights can get here, as the test above lets just five types through.
    default: on = vehicle->lights.headlightsOn(); break;
  }
  // Runs every frame, so the image is touched only when its colour really changes.
  if (image->color() != (on ? kOn : kOff)) image->set_color(on ? kOn : kOff);
}

void DashboardButton::ChangeGear() {
  VehicleController* vehicle = VehicleController::ActivePlayer();
  if (!vehicle) return;
  vehicle->semiAutomaticGear = true;
  Shift(*vehicle, Gearbox::kFirst, kGearDrive);
}

void DashboardButton::Gearup() {
  VehicleController* vehicle = VehicleController::ActivePlayer();
  if (!vehicle) return;
  // Set before Shift, so that whoever hears the gear event already reads the new direction.
  isReverse = true;
  Shift(*vehicle, Gearbox::kReverse, kGearReverse);
}

void DashboardButton::GearDown() {
  VehicleController* vehicle = VehicleController::ActivePlayer();
  if (!vehicle) return;
  isReverse = false;
  Shift(*vehicle, Gearbox::kFirst, kGearDrive);
}

Routine DashboardButton::changeGearforSpecificMode() {
  // Real time, so slow motion or a pause does not stretch the second.
  co_await WaitForSecondsRealtime{1.0};
  Gearup();
  // Comes last, once the shift has been made and announced.
  gameObject()->SetActive(false);
}

}  // namespace busway
