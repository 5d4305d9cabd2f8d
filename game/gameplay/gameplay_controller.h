#pragma once
// GameplayController: runs one level of the gameplay scene. On creation it
// spawns the selected level and vehicle, shows the chosen driving controls and
// covers the first seconds; during play it freezes the game while a panel is
// open; at the end it plays the fail or completion sequence, raises the
// mode's unlocked count and asks the UI controller for the panel.
//
// The collision handler on the vehicle reaches it through Instance().

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/vehicle/follow_camera.h"
#include "game/gameplay/gameplay_model.h"
#include "game/gameplay/level_model.h"
#include "game/state/singleton.h"

namespace busway {

class UIController;

class GameplayController : public Singleton<GameplayController> {
 public:
  Ref<GameplayModel> _gameplayModel;
  Ref<UIController> _uiController;
  Ref<GameObject> gameplayUI;
  Ref<GameObject> Skipbtn;
  Ref<GameObject> skipfailedLevelbtn;
  Ref<GameObject> FailText;
  Ref<GameObject> CompleteText;
  Ref<GameObject> GPmusic;
  Ref<GameObject> CompleteSound;
  Ref<GameObject> LoadingCanvas;
  Ref<GameObject> steering;
  Ref<GameObject> arrows;
  Ref<GameObject> FrontViewerCamera;
  Ref<Transform> Car;
  Ref<FollowCamera> vehicleCamera;
  Ref<GameObject> MyPartical;
  Vector3 AddValueInpartical{0.0f, 2.0f, 0.0f};
  Ref<LevelModel> currentLevelModel, currentProLevelModel, currentReverseLevelModel;
  Ref<GameObject> currentVehicle;
  bool isDebug = false;
  int32_t playerNo = 0;
  int32_t ModeNo = 0;
  bool once = false;

  void GameFail();
  void GameComplete();
  void ChnageCamera();
  void ActivePartcial();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  LevelModel* CurrentLevelModel() const;
  LevelModel* CurrentProLevelModel() const;
  LevelModel* CurrentReverseLevelModel() const;
  GameObject* CurrentVehicle() const;
  // The level of the current mode: the chosen template before LoadLevel, its clone after.
  Ref<LevelModel>* ModeLevel();

  void LoadLevel();
  void LoadVehicle();
  void playmusic();
  void ShowControls();
  void PauseEverything(bool isPaused);
  void SubscribeEvents();
  void UnsubscribeEvents();
  void UnlockNext();
  // Runs `then` on this controller after 1 s that ignores the time scale.
  void AfterASecond(void (GameplayController::*then)());
  void OpenFailPanel();
  void OpenCompletePanel();

  Routine LoadingAnimation();
  Routine Fail();
  Routine Complete();
};

}  // namespace busway
