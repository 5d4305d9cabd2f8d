#pragma once
// LastHit: on the player's vehicle, remembers the tag of the last hurdle or
// barrier it touched, so the fail panel can say what ended the drive. It only
// watches; the collision handler decides the fail.

#include <string>

#include "engine/core/component.h"

namespace busway {

class LastHit : public Component {
 public:
  // "Hurdle", "Barrier", or empty while nothing was hit.
  const std::string& tag() const { return tag_; }

  void OnCollisionEnter(const Collision& collision) override;

 private:
  std::string tag_;
};

}  // namespace busway
