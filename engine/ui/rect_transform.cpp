/*
 * Works out where an element lies on the screen by walking up its parents and building frames back
 * down. FrameOf recurses until it meets a root canvas or runs out of parents, and ChildFrame then
 * applies anchors, pivot and scale one level at a time. The public queries read different parts of
 * the resulting frame. Nothing is cached, so a changed anchor or parent shows in the next query,
 * and each query costs a walk up the tree.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace busway {
namespace {

// Where an element's local units land on the screen: the local origin is the
// element's pivot; `localMin`/`size` are its rectangle in those units.
struct LayoutFrame {
  Vector2 origin;
  Vector2 unit;
  Vector2 localMin;
  Vector2 size;
};

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

LayoutFrame ScreenFrame() {
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return {{0, 0}, {1, 1}, {0, 0}, screen};
}

// A root canvas covers the whole screen whatever its own anchors say.
LayoutFrame CanvasFrame(const Canvas& canvas, const RectTransform* rt) {
  Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // The frame mixes two units: its origin is in pixels, its rectangle in canvas units, and this
  // factor converts between them.
  float s = canvas.scaleFactor();
  Vector2 size = canvas.size();
  return {Mul(screen, pivot), {s, s}, Mul(-size, pivot), size};
}

LayoutFrame ChildFrame(const RectTransform& rt, const LayoutFrame& parent) {
  Vector2 spread = rt.anchorMax() - rt.anchorMin();
  Vector2 size = Mul(parent.size, spread) + rt.sizeDelta();
  Vector2 anchorPoint = rt.anchorMin() + Mul(spread, rt.pivot());
  // With a 1920x1080 parent whose pivot is centred, centred anchors and an anchoredPosition of (0,
  // -200) give (-960 + 960, -540 + 540 - 200) = (0, -200), measured from the parent's pivot.
  Vector2 pivotInParent = parent.localMin + Mul(parent.size, anchorPoint) + rt.anchoredPosition();
  Vector3 scale = rt.transform()->localScale();
  LayoutFrame f;
  // The parent's unit scales this offset; the element's own localScale goes into f.unit below, so
  // it resizes the element about its pivot without moving it.
  f.origin = parent.origin + Mul(parent.unit, pivotInParent);
  f.unit = Mul(parent.unit, {scale.x, scale.y});
  f.localMin = Mul(-size, rt.pivot());
  f.size = size;
  return f;
}

LayoutFrame FrameOf(const GameObject* object) {
  if (!object) return ScreenFrame();
  auto* rt = object->GetComponent<RectTransform>();
  if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    return CanvasFrame(*canvas, rt);
  }
  // A nested canvas is not a root canvas, so it is laid out here like an ordinary child.
  if (rt) return ChildFrame(*rt, FrameOf(object->parent()));
  return FrameOf(object->parent());
}

}  // namespace

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
  GameObject* object = GameObject::Create(std::move(name), parent ? parent->scene() : nullptr);
  if (parent) object->transform()->SetParent(parent->transform(), false);
  return object->AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

Rect RectTransform::rect() const {
  LayoutFrame f = FrameOf(gameObject());
  // The size is passed on as computed: a sizeDelta more negative than the anchor area is large
  // gives a negative width or height here, while screenRect orders its corners.
  return {f.localMin.x, f.localMin.y, f.size.x, f.size.y};
}

Rect RectTransform::screenRect() const {
  LayoutFrame f = FrameOf(gameObject());
  Vector2 a = f.origin + Mul(f.unit, f.localMin);
  Vector2 b = f.origin + Mul(f.unit, f.localMin + f.size);
  return Rect::FromCorners(a, b);
}

Vector2 RectTransform::screenScale() const { return FrameOf(gameObject()).unit; }

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  LayoutFrame f = FrameOf(gameObject());
  return f.origin + Mul(f.unit, local);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  LayoutFrame f = FrameOf(gameObject());
  Vector2 d = screen - f.origin;
  // A zero scale folds the element to a point; every screen point maps to its pivot.
  return {f.unit.x != 0 ? d.x / f.unit.x : 0.0f, f.unit.y != 0 ? d.y / f.unit.y : 0.0f};
}

}  // namespace busway
