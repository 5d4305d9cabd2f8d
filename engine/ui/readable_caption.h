#pragma once
// ReadableCaption: a caption that keeps its contrast with the button under it.
// Buttons that show a state by their colour (a toggle turning white when on)
// would otherwise hide a white caption; this one switches between light and
// dark ink by the brightness of the nearest image above it, each late step.

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace busway {

class ReadableCaption : public Component {
 public:
  Color lightInk{1.0f, 1.0f, 1.0f, 1.0f};
  Color darkInk{0.06f, 0.07f, 0.10f, 1.0f};

  // The ink that reads on `background`: dark on light colours, light on dark ones.
  Color InkFor(const Color& background) const;
  void LateUpdate() override;
};

}  // namespace busway
