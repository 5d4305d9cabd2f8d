#pragma once
// GarageScroller: drag to spin the garage. While the pointer is held the rig
// (the parent of the garage camera) turns with the drag and the camera eases
// in to a 60 degree field of view; released, the rig idles round slowly and
// the view eases back out to 70. A press held past half a second fades the
// menu out until the pointer goes up. Only while GameConstants::GarageOn.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace busway {

class GarageScroller : public Component {
 public:
  static constexpr float kMinFieldOfView = 60.0f;
  static constexpr float kMaxFieldOfView = 70.0f;
  static constexpr float kFadeAfterSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.5f;

  // ---- configuration ---------------------------------------------------------
  Ref<CanvasGroup> canvasGroup;
  Ref<Camera> targetCamera;
  float cameraRotateSpeed = 10.0f;

  // ---- runtime state -----------------------------------------------------------
  float x = 0.0f;          // degrees per frame
  float timeSpent = 0.0f;  // seconds this press has been held
  bool isUIFadeSet = false;

  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  void FadeTo(float alpha);
  Tween fade_;
};

}  // namespace busway
