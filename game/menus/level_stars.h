#pragma once
// LevelStars: on a level button, shows the stars kept for its level
// ("Stars.<Mode>.<NN>") as star signs on the button's stars line, which shows
// only once the level has any. Read each time the button's panel opens, so a
// visit back from a level shows what it earned.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace busway {

class LevelStars : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  int mode = 0;   // the panel's mode: 0 Classic, 1 Pro, 2 Reverse
  int level = 1;  // 1-based
  Ref<Text> starsText;

  // "★★": one sign per star, nothing for none.
  static std::string Signs(int stars);

  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override { remap(starsText); }
};

}  // namespace busway
