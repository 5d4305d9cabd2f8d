#pragma once
// The desktop stand-in for the phone's "QualityControl" class, which the
// services object creates and starts when remote configuration switches it on.
// Its work lives on the phone; here it logs what it is asked and keeps its
// state, so a run shows whether it was started:
//   static create()     -> true ("QualityControl: create()")
//   static start()      -> true once created; false, with a warning, before create()
//   static stop()       -> true while running
//   static isRunning()  -> the running flag

#include "sdk/bridge/bridge.h"

namespace busway {

class QualityControl {
 public:
  static constexpr const char* kClassName = "QualityControl";
  static BridgeClassDefinition Definition();
};

}  // namespace busway
