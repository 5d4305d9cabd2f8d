#pragma once
// KeyHint: the key of an action, written in a corner of the control that does
// the same, while the keyboard is what the player uses. It follows the
// controls table, so a key bound again shows at once. Its ink follows the
// control's colour: yellow on a dark key, dark on a light one (the aids' keys
// turn white while on).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/key_bindings.h"

namespace busway {

class KeyHint : public Component {
 public:
  GameAction action = GameAction::Camera;
  std::string fixedKey;  // shown instead of a bound key (Escape for Pause)
  Ref<Text> label;
  Ref<Image> key;  // the control's face, whose colour decides the ink

  void Update() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(label);
    remap(key);
  }

 private:
  int shown_ = -1;
  std::string text_;
};

}  // namespace busway
