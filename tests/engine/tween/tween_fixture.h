#pragma once
// A loaded empty scene and plain floats to tween.

#include "engine/tween/tweens.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
  // A linear tween of `*value` to `end`, so positions are easy to reckon.
  static Tween Linear(float* value, float end, float duration, Object* target = nullptr) {
    return Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, end, duration, target)
        .SetEase(Ease::Linear);
  }
};

}  // namespace busway::testing
