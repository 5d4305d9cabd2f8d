#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace busway {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

namespace {

// The button a graphic belongs to: its own object's, else the nearest above
// it (a caption, a lock badge). Null for graphics outside every button.
const Button* OwningButton(const GameObject* object) {
  for (; object; object = object->parent()) {
    if (const Button* b = object->GetComponent<Button>()) return b;
  }
  return nullptr;
}

}  // namespace

Color Graphic::drawColor() const {
  Color c = color_;
  c.a *= CanvasGroup::AlphaAt(gameObject());
  // A control that refuses presses must not look like one that takes them:
  // greyed and see-through, its caption with it. Whether it is active or
  // covered by a dialog is left out: both already show.
  const Button* b = OwningButton(gameObject());
  if (b && !(b->interactable() && CanvasGroup::InteractableAt(b->gameObject()))) {
    float grey = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
    c.r = 0.5f * (c.r + grey);
    c.g = 0.5f * (c.g + grey);
    c.b = 0.5f * (c.b + grey);
    c.a *= kDisabledAlpha;
  }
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
