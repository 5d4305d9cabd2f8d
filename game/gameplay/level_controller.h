#pragma once
// LevelController: on the root of every level, beside its LevelModel. A level
// with an intro flies its own camera along the waypoints once, with the
// follow camera, its listener and the driving controls off, when the level is
// entered fresh (the stored "CutScene" switch is 1); the end of the intro sets
// the switch to 0 and gives everything back.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/gameplay/level_model.h"

namespace busway {

class LevelController : public Component {
 public:
  Ref<LevelModel> _levelModel;
  std::vector<Ref<Transform>> path;
  Ref<GameObject> camera;
  bool once = false;
  float movingTime = 3.0f;
  int32_t i = 0;
  Ref<GameObject> vehicleCamera;
  Ref<GameObject> drivingControls;

  void CutSceneHandle();

  void Awake() override;
  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  bool HasIntro() const { return _levelModel && _levelModel->cutScene; }
  static bool IntroWanted();
  void Turn();
  void Arrived();
  void SetFollowCamera(bool on);
};

}  // namespace busway
