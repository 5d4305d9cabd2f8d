#pragma once
// stopAnimation: an animated prop that freezes where it is once the player's
// vehicle runs into it.

#include "engine/core/component.h"

namespace busway {

class stopAnimation : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace busway
