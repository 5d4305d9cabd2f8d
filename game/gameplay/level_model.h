#pragma once
// LevelModel: sits on the root of every level template and says where the
// vehicle starts and whether the level opens with its intro.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace busway {

class LevelModel : public Component {
 public:
  Ref<Transform> spawnTransform;
  int32_t timeDuration = 0;  // seconds; the finish time is scored against it (LevelResults)
  bool cutScene = false;

  void RemapRefs(const RefRemap& remap) override { remap(spawnTransform); }
};

}  // namespace busway
