#pragma once
// HideArrow: switches off the guide arrows whose triggers it meets. It sits
// on the player's vehicle, and each arrow's trigger reaches back along the
// road, so an arrow goes just before the vehicle would drive through it.

#include "engine/core/component.h"

namespace busway {

class HideArrow : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace busway
