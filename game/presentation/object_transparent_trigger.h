#pragma once
// ObjectTransparentTrigger: on a trigger under an occluding object (a building
// over a bend), makes the object see-through while the player's vehicle is
// inside, so the road behind it stays in view.

#include "engine/core/component.h"

namespace busway {

class ObjectTransparentTrigger : public Component {
 public:
  static constexpr float kSeeThroughAlpha = 0.35f;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SetParentAlpha(float alpha);
};

}  // namespace busway
