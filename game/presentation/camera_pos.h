#pragma once
// CameraPos: on a ramp zone, notes that the player's vehicle drove onto the
// ramp or off it.

#include "engine/core/component.h"

namespace busway {

class CameraPos : public Component {
 public:
  static inline bool rampEnter = false;
  static inline bool rampExit = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace busway
