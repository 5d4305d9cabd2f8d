#pragma once
// PathTweener: takes its object through a list of points in turn, moving to
// each and then turning to face as it does, on game time.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace busway {

class PathTweener : public Component {
 public:
  float tweenDuration = 1.0f;
  std::vector<Ref<Transform>> pathTransforms;

  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(const RefRemap& remap) override { remap.All(pathTransforms); }

 private:
  Sequence path_;
};

}  // namespace busway
