#pragma once
// SaveNotice: a small strip at the top of the screen, "Progress cannot be
// saved", shown while the preferences cannot be written (a full disk, a
// read-only folder) and gone with the first save that goes through. It lets
// every press through, so it never stands between the player and a control.
//
//   SaveNotice::Create();   // once per scene, after the scene's own canvases

#include "engine/core/component.h"

namespace busway {

class Text;

class SaveNotice : public Component {
 public:
  static constexpr const char* kObjectName = "SaveNotice";
  static constexpr const char* kMessage = "Progress cannot be saved";
  static constexpr int kSortOrder = 1000;  // above the scene's own canvases

  // A canvas of its own in the active scene, holding the strip (hidden).
  static SaveNotice* Create();

  bool showing() const;
  void Update() override;

 private:
  GameObject* strip_ = nullptr;
};

}  // namespace busway
