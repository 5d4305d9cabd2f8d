#pragma once
// DashboardButton: one button of the on-screen dashboard. A press asks the
// active player vehicle for what the button type names (aids, lights,
// indicators, gears, recorder...), and the button's tint shows the state of
// its aid or light, every frame: the lamps and aids also change without the
// button (an evening level switches the headlights on as it is spawned). Gear changes are announced on the event hub. In the
// Reverse mode every dashboard button puts the vehicle into reverse a second
// after it appears, then hides itself.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace busway {

enum class ButtonType : int32_t {
  Start, ABS, ESP, TCS, Headlights, LeftIndicator, RightIndicator, Gear, Low, Med, High, SH,
  GearUp, GearDown, HazardLights, SlowMo, Record, Replay, Neutral, ChangeCamera,
};

// The gear codes the hub carries.
inline constexpr int kGearDrive = 0;
inline constexpr int kGearNeutral = 1;
inline constexpr int kGearReverse = 2;

class DashboardButton : public Component {
 public:
  ButtonType _buttonType = ButtonType::Start;
  Ref<GameObject> gearSlider;
  // Reverse engaged through Gearup; the control panel's throttle feed reads it.
  static inline bool isReverse = false;
  bool ischangeGear = false;

  void OnClicked();
  void Check();
  void ChangeGear();
  void Gearup();
  void GearDown();
  // What a press of this button does, as the scene wires it: the gear buttons
  // pick the direction, the others act by their type.
  void Act();

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void RemapRefs(const RefRemap& remap) override { remap(gearSlider); }

  // The name a button of this type carries in the scene.
  static const char* NameOf(ButtonType type);

 private:
  Routine changeGearforSpecificMode();
  void Press();
};

}  // namespace busway
