#pragma once
// KeyList: the keys of the controls table written out (the pause panel's two
// columns), as bound when the panel opens.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace busway {

class KeyList : public Component {
 public:
  Ref<Text> left, right;

  // The lines of both columns: driving first, then the action keys.
  static std::string DrivingKeys();
  static std::string ActionKeys();

  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(left);
    remap(right);
  }
};

}  // namespace busway
