#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace busway {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

Color Graphic::drawColor() const {
  Color c = color_;
  c.a *= CanvasGroup::AlphaAt(gameObject());
  return c;
}

bool Graphic::HitsScreenPoint(Vector2 screen) const {
  if (!raycastTarget_ || !isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  if (!rt || !rt->screenRect().Contains(screen)) return false;
  return CanvasGroup::BlocksRaycastsAt(gameObject());
}

void Graphic::OnEnable() {
  if (!rectTransform()) {
    Log::Warning("\"" + gameObject()->name() +
                 "\" shows a graphic but has no RectTransform: it is not laid out and takes no pointer hits");
  }
}

}  // namespace busway
