/*
 * Reassigns the process-wide game state by hand, so each value must match its initialiser in the
 * header, and a new static needs a line in both places. Stored preferences are not touched.
 */
#include "game/state/game_constants.h"


namespace busway {

void GameConstants::ResetToInitial() {
  CurrentLevel = 0;
  SelectedLevel = 0;
  SelectedReverseLevel = 0;
  UnlockedLevel = 1;
  Level = 1;
  CurrentProLevel = 0;
  CurrentReverseLevel = 0;
  SelectedProLevel = 0;
  UnlockedProLevel = 1;
  UnlockedReverseLevel = 1;
  ProLevel = 1;
  ReverseLevel = 1;
  CurrentBus = 0;
  CurrentVehicle = 0;
  VehicleID = 0;
  ControllerMode = 0;
  ModeID = 0;
  coins = "coins";
  Package_Name = "com.busway.game";
  CutScene = "cutScene";
  GarageOn = true;
  ShowModeLevels = false;
  isComplete = false;
  isFailed = false;
  isSoundOn = true;
  isBackCamON = false;
  isStearing = false;
}

}  // namespace busway
