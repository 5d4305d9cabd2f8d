#pragma once
// FbAnalytics: forwards event names from scene objects (buttons bound in the
// editor) to the services object's analytics. The first one created is kept;
// a later one removes its own object.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace busway {

class FbAnalytics : public Component {
 public:
  static inline Ref<FbAnalytics> Instance;

  void Awake() override;
  // Nothing happens without a services object.
  void LogEvent(const std::string& info);
};

}  // namespace busway
