/*
 * Turns the pointer states of a frame into down, drag, up and click calls on interface objects.
 * Input hands each pointer to PressAt, Drag or Release; Raycast finds the topmost graphic, and the
 * nearest object at or above it with a handler receives the calls. A press stays in presses_ from
 * down until EndPress removes it. Handlers may change the interface or destroy their object, so
 * events are copied and targets held weakly around each Send.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace busway {

void UiSystem::Input() {
  for (const Pointer& p : World::Get().input().pointers()) {
    if (p.down) {
      PressAt(p);
    } else if (Press* press = p.held && !(p.delta == Vector2::zero()) ? PressOf(p.id) : nullptr) {
      Drag(*press, p);
    }
    // Tested apart from down, so a tap that starts and ends within one frame still gets its press
    // and then its release.
    if (p.up) Release(p);
  }
}

// Null when the pointer holds nothing and also when the pressed object has been destroyed.
GameObject* UiSystem::pressed(int pointerId) const {
  for (const Press& p : presses_) {
    if (p.pointerId == pointerId) return p.pressed.get();
  }
  return nullptr;
}

// The result points into presses_ and is no longer valid once an entry is added or removed.
UiSystem::Press* UiSystem::PressOf(int pointerId) {
  for (Press& p : presses_) {
    if (p.pointerId == pointerId) return &p;
  }
  return nullptr;
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
  for (size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i].get();
    // Nested canvases are passed over here because the walk down from their root canvas reaches
    // their graphics.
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
  // Tested before target is touched again on each pass. The component count is also read anew, so
  // one added by a handler is visited too.
  Ref<GameObject> alive(target);
  // careful: a handler may add components, switch the object off or destroy it.
  for (size_t i = 0; alive && i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && c->isActiveAndEnabled()) hook(*h);
  }
}

void UiSystem::PressAt(const Pointer& p) {
  EndPress(p.id, p.position, false);  // a press whose release never came
  Graphic* hit = Raycast(p.position);
  GameObject* target = hit ? HandlerObject(hit->gameObject()) : nullptr;
  // Written on a miss as well, so that 0 replaces the previous press; UiDriver reads this id to
  // learn whether its press arrived.
  lastPressedId_ = target ? target->instanceId() : 0;
  lastClickedId_ = 0;
  if (!target) return;
  PointerEventData event{p.position, p.position, {}, target, p.id};
  presses_.push_back({p.id, Ref<GameObject>(target), event});
  Send(target, [&event](PointerHandler& h) { h.OnPointerDown(event); });
}

void UiSystem::Drag(Press& press, const Pointer& p) {
  GameObject* target = press.pressed.get();
  if (!target) return;
  // Leaving ends the press with a pointer-up and no click. The entry behind `press` is gone after
  // that, hence the return.
  if (LetsGoWhenLeft(target) && FarOff(target, p.position)) {
    EndPress(p.id, p.position, false);
    return;
  }
  press.event.position = p.position;
  press.event.delta = p.delta;
  PointerEventData event = press.event;  // a handler may end presses
  Send(target, [&event](PointerHandler& h) { h.OnDrag(event); });
}

void UiSystem::Release(const Pointer& p) { EndPress(p.id, p.position, !p.cancelled); }

void UiSystem::EndPress(int pointerId, Vector2 at, bool mayClick) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  Ref<GameObject> alive = it->pressed;
  PointerEventData event = it->event;
  // Removed before any handler runs, so a nested call for the same pointer finds nothing and
  // cannot send a second pointer-up.
  presses_.erase(it);
  GameObject* target = alive.get();
  if (!target) return;
  event.position = at;
  event.delta = {};
  event.pressed = target;
  Send(target, [&event](PointerHandler& h) { h.OnPointerUp(event); });
  if (!alive || !mayClick) return;
  // The hit is worked out afresh after the pointer-up handlers, so a click needs the same receiver
  // to be on top at the release point.
  Graphic* hit = Raycast(at);
  if (!hit || HandlerObject(hit->gameObject()) != target) return;
  lastClickedId_ = target->instanceId();
  Send(target, [&event](PointerHandler& h) { h.OnPointerClick(event); });
}

bool UiSystem::LetsGoWhenLeft(const GameObject* object) {
  for (auto& c : object->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->isActiveAndEnabled() && h->LetsGoWhenLeft()) return true;
  }
  return false;
}

// Off the object by more than a fifth of its smaller side: a held pad slides
// down a little under the finger, which must not count as leaving it.
bool UiSystem::FarOff(const GameObject* object, Vector2 screen) {
  auto* rt = object->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->screenRect();
  // A rectangle of 400 by 120 pixels gets a slack of 24 on every side.
  float slack = 0.2f * std::min(r.width, r.height);
  return !Rect(r.x - slack, r.y - slack, r.width + 2 * slack, r.height + 2 * slack).Contains(screen);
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
  // Destroyed canvases must go first, because the comparison below dereferences both entries.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
    // Higher sort orders end up last, and Raycast walks from the end, so they are hit first.
    // Between equal orders the larger enable serial wins.
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->enableSerial() < b->enableSerial();
  });
}

}  // namespace busway
