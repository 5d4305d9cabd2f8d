#pragma once
// AnimCam: switches on the finish shot when its vehicle touches the finish.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class AnimCam : public Component {
 public:
  Ref<GameObject> animcam;

  void OnCollisionEnter(const Collision& collision) override;
  void RemapRefs(const RefRemap& remap) override { remap(animcam); }
};

}  // namespace busway
