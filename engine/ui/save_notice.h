#pragma once
// SaveNotice: a small strip, "Progress cannot be saved", shown while the preferences cannot be written (a full disk, a
// read-only folder) and gone with the first save that goes through. It lets
// every press through, so it never stands between the player and a control.
//
//   SaveNotice::Create();   // once per scene, after the scene's own canvases
//
// It sits at the bottom centre unless the scene has its controls there and
// names a free place: an anchor on the screen (0..1 each way; the strip's own
// matching point goes there) and an offset from it in canvas units.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace busway {

class Text;

class SaveNotice : public Component {
 public:
  static constexpr const char* kObjectName = "SaveNotice";
  static constexpr const char* kMessage = "Progress cannot be saved";
  static constexpr int kSortOrder = 1000;  // above the scene's own canvases

  // A canvas of its own in the active scene, holding the strip (hidden).
  static SaveNotice* Create(Vector2 anchor = {0.5f, 0.0f}, Vector2 offset = {0.0f, 16.0f});

  bool showing() const;
  void Update() override;

 private:
  GameObject* strip_ = nullptr;
};

}  // namespace busway
