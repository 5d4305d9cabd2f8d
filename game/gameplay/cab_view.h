#pragma once
// CabView: the cab drawn around the windscreen view, shown only while that
// view is on (the front camera's object is active): a dashboard along the
// bottom with the speed and the gear, and the steering wheel turning as the
// front wheels steer. The rear-view mirror is a camera of the cab's own,
// looking back from the windscreen, that the window draws over the view.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace busway {

class CabView : public Component {
 public:
  // The wheel turns four times the road wheels: under half a turn at full lock.
  static constexpr float kWheelTurnsPerSteer = 4.0f;

  Ref<GameObject> frontCamera;  // on while the windscreen view is
  Ref<GameObject> cab;          // the dashboard, shown with it
  Ref<Text> speedText, gearText;
  Ref<RectTransform> wheel;

  void LateUpdate() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(frontCamera);
    remap(cab);
    remap(speedText);
    remap(gearText);
    remap(wheel);
  }

 private:
  int shownSpeed_ = -1;
  std::string shownGear_;
};

}  // namespace busway
