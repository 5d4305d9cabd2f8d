/*
 * Turns the current screen size into a canvas scale and a size in canvas units, and keeps the UI
 * system informed of canvases that appear, leave or change order. Scale and size are computed on
 * every call, never cached, so a screen resize needs no notification. Nesting is likewise found by
 * walking the parents each time.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace busway {

Canvas* Canvas::Create(std::string name, int sortOrder) {
  GameObject* object = GameObject::Create(std::move(name));
  object->AddComponent<RectTransform>();
  auto* canvas = object->AddComponent<Canvas>();
  canvas->set_sortOrder(sortOrder);
  return canvas;
}

void Canvas::set_sortOrder(int order) {
  if (order == sortOrder_) return;
  sortOrder_ = order;
  if (UiSystem* ui = UiSystem::Find()) ui->Resort();
}

void Canvas::set_referenceResolution(Vector2 size) {
  // Written as a negated test so that NaN is refused too; ScaleFactorFor divides by both sides.
  if (!(size.x > 0 && size.y > 0)) {
    Log::Warning("Canvas \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "\": a reference size must be positive; keeping " + std::to_string(int(referenceResolution_.x)) +
                 "x" + std::to_string(int(referenceResolution_.y)));
    return;
  }
  referenceResolution_ = size;
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                        referenceResolution_, match_);
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
  // An empty screen would send log2 to minus infinity; 1 also keeps the division in size() finite.
  if (!(screen.x > 0 && screen.y > 0)) return 1.0f;
  // Log blend: halving one side and doubling the other cancel out at match 0.5.
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // A 2400x1080 screen at match 0.5 gives 2^(0.322 / 2), about 1.118, so size() is roughly
  // 2147x966 units.
  return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::Of(const GameObject* object) {
  Canvas* outermost = nullptr;
  // No early exit: each Canvas found higher up replaces the last.
  for (const GameObject* o = object; o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>()) outermost = c;
  }
  return outermost;
}

void Canvas::OnEnable() {
  UiSystem& ui = UiSystem::Get();
  // Taken anew on each enable and stored before Register, so the canvas is registered with its
  // current serial.
  enableSerial_ = ui.NextEnableSerial();
  ui.Register(this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

}  // namespace busway
