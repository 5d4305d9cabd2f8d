#pragma once
// BackCam: the rear-view picture, shown only while the global rear-view
// switch is on (it starts off, and the game never turns it on).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class BackCam : public Component {
 public:
  static inline Ref<BackCam> instance;
  Ref<GameObject> backCam;

  void Awake() override;
  void Start() override;
  void BackCamOn();
  void RemapRefs(const RefRemap& remap) override { remap(backCam); }
};

}  // namespace busway
