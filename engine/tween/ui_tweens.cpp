/*
 * Ready-made tweens for widgets, each built from a getter and a setter that hold the raw widget
 * pointer. The widget is also passed as the tween's target, and the system checks that the target
 * is alive before it calls either one. That is what makes holding the pointer possible.
 */
#include "engine/tween/ui_tweens.h"

#include <string>

#include "engine/core/log.h"

namespace busway::Tweens {
namespace {

// Must run before a tween is made: a null widget also means no target, so nothing would stop the
// getter from using the null pointer.
bool Missing(const void* widget, const char* what) {
  if (widget) return false;
  Log::Error(std::string("Tweens::") + what + ": no widget given; nothing tweens");
  return true;
}

Tween Axis(RectTransform* r, int axis, float end, float duration) {
  return To<float>([r, axis] { return axis == 0 ? r->anchoredPosition().x : r->anchoredPosition().y; },
                   [r, axis](float v) {
                     // Reads the position afresh and changes one axis, so an X and a Y tween can
                     // run together on one rect.
                     Vector2 p = r->anchoredPosition();
                     (axis == 0 ? p.x : p.y) = v;
                     r->set_anchoredPosition(p);
                   },
                   end, duration, r);
}

}  // namespace

Tween Fade(CanvasGroup* group, float endAlpha, float duration) {
  if (Missing(group, "Fade")) return Tween();
  return To<float>([group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); }, endAlpha,
                   duration, group);
}

Tween Fade(Graphic* graphic, float endAlpha, float duration) {
  if (Missing(graphic, "Fade")) return Tween();
  return To<float>([graphic] { return graphic->alpha(); }, [graphic](float a) { graphic->set_alpha(a); }, endAlpha,
                   duration, graphic);
}

Tween Tint(Graphic* graphic, const Color& end, float duration) {
  if (Missing(graphic, "Tint")) return Tween();
  // Moves all four floats, so the end colour's alpha counts too.
  return To<Color>([graphic] { return graphic->color(); }, [graphic](const Color& c) { graphic->set_color(c); }, end,
                   duration, graphic);
}

Tween AnchorPos(RectTransform* rect, const Vector2& end, float duration) {
  if (Missing(rect, "AnchorPos")) return Tween();
  // Writes both axes on every step, overriding a single-axis tween stepped before it.
  return To<Vector2>([rect] { return rect->anchoredPosition(); },
                     [rect](Vector2 p) { rect->set_anchoredPosition(p); }, end, duration, rect);
}
Tween AnchorPosX(RectTransform* rect, float end, float duration) {
  return Missing(rect, "AnchorPosX") ? Tween() : Axis(rect, 0, end, duration);
}
Tween AnchorPosY(RectTransform* rect, float end, float duration) {
  return Missing(rect, "AnchorPosY") ? Tween() : Axis(rect, 1, end, duration);
}

Tween ShakeAnchorPos(RectTransform* rect, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut) {
  if (Missing(rect, "ShakeAnchorPos")) return Tween();
  // The z strength is 0 and planar is on, as the setter drops z. Positions are written whole,
  // around the one read at the start, so other moves of the rect are overwritten meanwhile.
  return Shake([rect] { return Vector3{rect->anchoredPosition().x, rect->anchoredPosition().y, 0.0f}; },
               [rect](const Vector3& p) { rect->set_anchoredPosition({p.x, p.y}); }, duration,
               Vector3{strength, strength, 0.0f}, vibrato, randomness, fadeOut, true, rect);
}

}  // namespace busway::Tweens
