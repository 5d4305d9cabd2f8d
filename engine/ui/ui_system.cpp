/*
 * Routes each frame's pointer state to the handlers of one object, from press to release. A press
 * raycasts through the sorted canvases and remembers the receiving object in pressed_, drags and
 * the release go to that object wherever the pointer is, and a second raycast decides on the
 * click. Handlers may destroy what they are called on, so targets are held by Ref while events are
 * sent.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace busway {

void UiSystem::Input() {
  const InputState& in = World::Get().input();
  Vector2 at = in.pointer();
  if (in.buttonDown()) {
    Press(at);
  } else if (in.button() && pressed_ && !(in.pointerDelta() == Vector2::zero())) {
    Drag(at, in.pointerDelta());
  }
  // Tested apart from the press, so a button that goes down and up within one frame still gets
  // both events.
  if (in.buttonUp()) Release(at);
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
  for (size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i].get();
    // Nested canvases are skipped because the walk under their root canvas reaches them as
    // children.
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    if (Graphic* hit = RaycastUnder(c->gameObject(), screen)) return hit;
  }
  return nullptr;
}

// Front to back: later children before earlier ones, children before their parent.
Graphic* UiSystem::RaycastUnder(GameObject* object, Vector2 screen) {
  if (!object->activeSelf()) return nullptr;
  auto& children = object->children();
  for (size_t i = children.size(); i-- > 0;) {
    if (Graphic* hit = RaycastUnder(children[i].get(), screen)) return hit;
  }
  auto& components = object->components();
  for (size_t i = components.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(components[i].get());
    if (g && g->HitsScreenPoint(screen)) return g;
  }
  return nullptr;
}

bool UiSystem::HasPointerHandler(const GameObject* object) {
  for (auto& c : object->components()) {
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

GameObject* UiSystem::HandlerObject(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    if (HasPointerHandler(o)) return o;
  }
  return nullptr;
}

template <class Hook>
void UiSystem::Send(GameObject* target, Hook hook) {
  Ref<GameObject> alive(target);
  // careful: a handler may add components, switch the object off or destroy it.
  for (size_t i = 0; alive && i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && c->isActiveAndEnabled()) hook(*h);
  }
}

void UiSystem::Press(Vector2 at) {
  event_ = PointerEventData{at, at, {}, nullptr};
  Graphic* hit = Raycast(at);
  GameObject* target = hit ? HandlerObject(hit->gameObject()) : nullptr;
  pressed_.reset(target);
  // Stored before the handlers run, so the id remains even if one of them destroys the target.
  lastPressedId_ = target ? target->instanceId() : 0;
  lastClickedId_ = 0;
  if (!target) return;
  event_.pressed = target;
  Send(target, [this](PointerHandler& h) { h.OnPointerDown(event_); });
}

void UiSystem::Drag(Vector2 at, Vector2 delta) {
  event_.position = at;
  event_.delta = delta;
  Send(pressed_.get(), [this](PointerHandler& h) { h.OnDrag(event_); });
}

void UiSystem::Release(Vector2 at) {
  GameObject* target = pressed_.get();
  // Cleared before the handlers run, so pressed() is already null during OnPointerUp and
  // OnPointerClick.
  pressed_.reset();
  if (!target) return;
  Ref<GameObject> alive(target);
  event_.position = at;
  event_.delta = {};
  event_.pressed = target;
  Send(target, [this](PointerHandler& h) { h.OnPointerUp(event_); });
  if (!alive) return;
  // Raycast after OnPointerUp, so the click is judged against the interface as that handler left
  // it. Releasing elsewhere gives an up event without a click.
  Graphic* hit = Raycast(at);
  if (!hit || HandlerObject(hit->gameObject()) != target) return;
  lastClickedId_ = target->instanceId();
  Send(target, [this](PointerHandler& h) { h.OnPointerClick(event_); });
}

void UiSystem::Register(Canvas* canvas) {
  for (auto& c : canvases_) {
    if (c.get() == canvas) return;
  }
  canvases_.emplace_back(canvas);
  Resort();
}

void UiSystem::Unregister(Canvas* canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

void UiSystem::Resort() {
  // Dead references must go first, since the comparison dereferences both sides.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // Canvases with equal sortOrder go by enableSerial: orders 0, 0, 5 with serials 3, 1, 2 end as
  // serials 1, 3, 2, and Raycast tries the last one first.
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->enableSerial() < b->enableSerial();
  });
}

}  // namespace busway
