#pragma once
// CutsceneTweener: an endless camera tour. Each shot moves and turns the
// camera from its starting to its ending viewpoint; a second of real time
// passes between shots; after the last shot the first plays again. The sky
// turns slowly with game time meanwhile.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace busway {

struct TransitionTween {
  Ref<Transform> startingTransform;
  Ref<Transform> endingTransform;
  float tweenDuration = 3.0f;
};

class CutsceneTweener : public Component {
 public:
  Ref<Transform> cameraObject;
  std::vector<TransitionTween> CameraTransform;
  int32_t index = 0;
  float duration = 0.0f;

  void ChangeCamera();

  void OnEnable() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  Routine NextCamera();
  const TransitionTween* Shot() const;
};

}  // namespace busway
