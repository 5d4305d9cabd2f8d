#pragma once
// ObjectTransparentExit: the colour a see-through object was meant to take on
// the way out. Level designers set it; nothing reads it.

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace busway {

class ObjectTransparentExit : public Component {
 public:
  Color newcolor = Color::white();
};

}  // namespace busway
