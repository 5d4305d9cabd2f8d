#pragma once
// What images and texts share: a colour, whether pointer hits land on it, and
// where it is drawn (its object's RectTransform: add that first, an enabled
// graphic without one logs a warning).

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/ui/rect.h"

namespace busway {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void set_color(const Color& c) { color_ = c; }
  // Opacity alone, colour kept: what fades change.
  float alpha() const { return color_.a; }
  void set_alpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // The colour as drawn: alpha times the canvas groups above; greyed and at
  // kDisabledAlpha when the button it belongs to (on its object or the nearest
  // above) refuses presses, by its own flag or a canvas group's.
  Color drawColor() const;
  static constexpr float kDisabledAlpha = 0.45f;
  // Pointer hits: active and enabled, a raycast target, not under a group that
  // lets hits through, and the point inside the screen rectangle.
  bool HitsScreenPoint(Vector2 screen) const;

  void OnEnable() override;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace busway
