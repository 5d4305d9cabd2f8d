#pragma once
// The level panels of the main menu: createLevel numbers a panel's buttons,
// LevelSelection makes each button clickable when its level is unlocked in
// the current mode and starts that level, UnlockLevels re-reads the progress
// from a menu control.
//
// A click stores the selection the gameplay scene reads: per mode the 0-based
// index ("Selected Level", "Selected Pro Level", "SelectedReverseLevel") and
// the 1-based number constant (Level, ProLevel, ReverseLevel), then loads
// the gameplay scene behind the loading cover.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class LevelSelection : public Component {
 public:
  int32_t level = 0;     // 1-based; compared in Classic
  int32_t Prolevel = 0;  // the same number; compared in Pro and Reverse
  static inline Ref<LevelSelection> instance;
  Ref<GameObject> SoundManager;   // found by its tag when the button starts
  // ---- configuration ---------------------------------------------------------
  Ref<GameObject> loadingCanvas;

  void Start() override;
  void RemapRefs(const RefRemap& remap) override;

  // The button's clickable state under the current mode.
  void unlockLevels();
  // The click: stores the selection for the current mode and starts the level.
  void Levelselection();
  void StartLevel();
};

class createLevel : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  std::vector<Ref<GameObject>> levels;  // the panel's buttons, level 1 first

  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override { remap.All(levels); }

  // "01" ... "09", "10", ...
  static std::string Label(int n);
};

class UnlockLevels : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  Ref<GameObject> soundManager;

  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override { remap(soundManager); }

  void unlockLevels();
};

}  // namespace busway
