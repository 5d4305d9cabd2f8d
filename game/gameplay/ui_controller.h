#pragma once
// UIController: the gameplay scene's interface. Shows the level number,
// switches arrows and steering wheel, fades the driving interface when panels
// open and close, follows gear changes, and opens the pause, complete and fail
// panels with the adverts that go with them.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/gameplay/ui_model.h"

namespace busway {

class UIController : public Component {
 public:
  Ref<UIModel> _uiModel;
  Ref<GameObject> selectedLevel;
  Ref<GameObject> dialogLevelText;
  Ref<GameObject> steering;
  Ref<GameObject> arrows;

  void UpdateCoinText();
  void ChangeController(int mobileController);
  void ShowLevelComplete();
  void ShowLevelFail();
  void ShowLevelPause();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ChangeGameplayUI(bool isVisible);
  void OnGearChange(int gear);
  void SubscribeEvents();
  void UnsubscribeEvents();
  Routine showads(bool isShowRewardedIntersitial);
  void onRewardedIntersitialComplete();
  static bool OddSelection();
  static int PlayingLevelNumber();
  static const char* ModeName(int mode);
  static void SetActive(const Ref<GameObject>& object, bool active);

  // The number shown, taken at the first showing: the completion may move the
  // mode's selection on before the complete panel asks again.
  int level_ = 1;
  bool levelShown_ = false;
};

}  // namespace busway
