#pragma once
// Process-wide game state: the chosen mode and levels, unlocked counts, the
// chosen vehicle, the control mode and a few switches. Starts with fixed values
// when the process starts and lives until it ends; scenes load the stored
// preferences into it and write them back when something changes.

#include <string>

namespace busway {

class GameConstants {
 public:
  GameConstants() = default;

  // Classic (mode 0).
  static inline int CurrentLevel = 0;           // frontier, 0-based
  static inline int SelectedLevel = 0;          // selected index, 0-based
  static inline int SelectedReverseLevel = 0;   // Reverse selected index (stored, never played from)
  static inline int UnlockedLevel = 1;          // unlocked count, 1-based
  static inline int Level = 1;                  // last button number pressed, 1-based
  // Pro (mode 1; also used by Reverse where only mode 0 is told apart).
  static inline int CurrentProLevel = 0;
  static inline int CurrentReverseLevel = 0;
  static inline int SelectedProLevel = 0;
  static inline int UnlockedProLevel = 1;
  static inline int UnlockedReverseLevel = 1;
  static inline int ProLevel = 1;
  static inline int ReverseLevel = 1;           // the Reverse selection, 1-based
  // Vehicles and controls.
  static inline int CurrentBus = 0;
  static inline int CurrentVehicle = 0;
  static inline int VehicleID = 0;
  static inline int ControllerMode = 0;         // 0 arrows, 1 steering wheel
  static inline int ModeID = 0;                 // 0 Classic, 1 Pro, 2 Reverse
  static inline std::string coins = "coins";    // the key of the coin balance
  static inline std::string Package_Name = "com.busway.game";
  static inline std::string CutScene = "cutScene";  // a constant; the stored switch is "CutScene"
  // Switches.
  static inline bool GarageOn = true;
  static inline bool ShowModeLevels = false;  // the next menu opens on the level panel of ModeID
  static inline bool isComplete = false;
  static inline bool isFailed = false;
  static inline bool isSoundOn = true;
  static inline bool isBackCamON = false;
  static inline bool isStearing = false;

  // Back to the values every process starts with.
  static void ResetToInitial();
};

// Modes and control modes by name.
enum ModeId { kModeClassic = 0, kModePro = 1, kModeReverse = 2 };
enum ControlModeId { kControlArrows = 0, kControlSteering = 1 };

}  // namespace busway
