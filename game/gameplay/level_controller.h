#pragma once
// LevelController: on the root of every level, beside its LevelModel. A level
// with an intro flies its own camera along the waypoints once, with the
// follow camera, its listener and the driving controls off, when the level is
// entered fresh (the stored "CutScene" switch is 1); the end of the intro sets
// the switch to 0 and gives everything back. Any key, click, touch or the
// pad's A or Start skips the rest of it: the intro ends at once, as it would
// have ended.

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
  // Ends a playing intro now, with the lines and stored values of its end.
  void SkipIntro();
  bool introPlaying() const { return playing_; }
  // True while the intro plays and in the frame a press skipped it: that
  // press was the skip, and nothing else should act on it.
  bool introTakesPresses() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  bool HasIntro() const { return _levelModel && _levelModel->cutScene; }
  static bool IntroWanted();
  void Turn();
  void Arrived();
  void SetFollowCamera(bool on);
  void EndIntro();
  static bool SkipAsked();

  bool playing_ = false;
  int64_t skippedFrame_ = -1;
};

}  // namespace busway
