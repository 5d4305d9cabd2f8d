#pragma once
// The layout rectangle of an interface element, worked out from its parent's.
//
// Anchors (0..1 of the parent's rectangle) give a reference area; the pivot
// (0..1 of this rectangle) is the point that sits at anchoredPosition from the
// pivot-weighted anchor point; sizeDelta is what the size adds to the anchor
// area. Units are canvas units (the 1920x1080 reference), turned into screen
// pixels by the canvas scale and the Transform's localScale (x and y). The
// Transform's position and rotation play no part in the layout.
//
// Elements under no canvas lay out against the whole screen in pixels; objects
// without a RectTransform between two elements are passed through.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace busway {

class RectTransform : public Component {
 public:
  // A new object carrying a RectTransform, as the last child of `parent` (a
  // root of the active scene when parent is null). Anchors and pivot centred.
  static RectTransform* Create(std::string name, GameObject* parent = nullptr);

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v) { anchorMax_ = v; }
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v) { pivot_ = v; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v) { sizeDelta_ = v; }

  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // Fills the parent: anchors at its corners, no size of its own, centred.
  void Stretch();

  // The rectangle in this element's own units, relative to its pivot.
  Rect rect() const;
  // The rectangle on the screen, in pixels (origin bottom-left, y up).
  Rect screenRect() const;
  // Screen pixels per local unit (canvas scale times every localScale on the way).
  Vector2 screenScale() const;
  // Local point (relative to the pivot, in local units) to screen pixels and back.
  Vector2 LocalToScreen(Vector2 local) const;
  Vector2 ScreenToLocal(Vector2 screen) const;

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace busway
