#pragma once
// DrivingHud: the figures a driver reads while driving, and the lines the
// outcome panels add. Every frame: the speed in km/h, the gear (R, N, or D and
// the forward gear's number) and the metres left to the finish line along the
// road. On the first level of a mode a hint of the controls shows until the
// vehicle has gone a little way or some seconds have passed (counted from the
// end of the level's intro, when the player can first drive); it names the
// keys the player has bound now. It times the
// drive from the vehicle's first movement (the complete panel's results read
// it). When the fail panel opens it says what was hit, written the moment the
// level ends.
//
// It sits on an object of its own: the driving interface it writes to is
// switched off at the end of a level, and the panels' lines are written then.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace busway {

class BusStop;
class LevelController;
class LevelRoute;
class VehicleController;

class DrivingHud : public Component {
 public:
  Ref<Text> speedText, gearText, distanceText;
  Ref<GameObject> controlsHint;
  Ref<Text> controlsHintText;
  Ref<Text> passengersText;
  Ref<GameObject> passengersPanel;  // holds the text; shows only on levels with stops
  Ref<Text> failReason;  // on the fail panel
  float hintSeconds = 12.0f;  // scaled time the hint stays at most
  float hintMetres = 30.0f;   // or until the vehicle has gone this far
  int hintFontSize = 36;      // the hint's letters, when its keys' names are short

  // "R", "N" or "D1", "D2"...: what the gear figure shows for a controller.
  static std::string GearLabel(const VehicleController& vehicle);
  // "0:42.3": minutes, seconds and tenths.
  static std::string DriveTime(float seconds);
  // "Up gas  ·  Down brake, reverse  ·  ...": the driving keys as bound now.
  static std::string ControlsHintLine();
  // "You hit a hurdle", "You hit a barrier", or a plain line when nothing was hit.
  static std::string FailLine(const std::string& tag);

  float driveSeconds() const { return driveSeconds_; }

  void Start() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  void ShowFigures(const VehicleController& vehicle);
  void ShowPassengers();
  void ShowOutcome();
  void ShowHint();
  bool FirstLevel() const;

  Ref<LevelRoute> route_;
  Ref<LevelController> level_;
  int routeHint_ = -1;
  int shownSpeed_ = -1, shownMetres_ = -1;
  std::string shownGear_, shownHint_;
  std::vector<Ref<BusStop>> stops_;
  int shownPassengers_ = -1;
  bool moving_ = false, failWritten_ = false;
  float driveSeconds_ = 0.0f, hintElapsed_ = 0.0f;
  float startAt_ = 0.0f;
};

}  // namespace busway
