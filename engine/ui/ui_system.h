#pragma once
// Turns the pointer into interface events, in the input step of the frame
// (after the input feeds are applied, before Update).
//
// A press hits the topmost raycast target under the pointer across canvases
// and goes to the first object from there upward with a pointer handler; the
// system remembers it. While held, movement reaches it as drags. The release
// goes to the pressed object, followed by a click when the pointer is released
// over that same object (never for a cancelled touch). Created by the first
// canvas that is enabled.
//
// Each pointer (the mouse, every finger) has a press of its own, so one
// finger holds the gas while another presses and lets go of a steering pad.
// Pointers are handled in the input's order: the mouse, then the fingers in
// the order they went down.

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace busway {

class UiSystem : public EngineSystem {
 public:
  static UiSystem& Get() { return World::Get().System<UiSystem>(); }
  UiSystem() : EngineSystem(kInput) {}
  // Null when no canvas has been enabled in this world.
  static UiSystem* Find() { return World::Get().FindSystem<UiSystem>(); }

  void Input() override;

  // The topmost raycast target under a screen point; null when nothing is hit.
  Graphic* Raycast(Vector2 screen) const;
  // The object that takes the pointer events of a hit on `hit`: the first one
  // from it upward with an enabled pointer handler; null when none has one.
  static GameObject* HandlerObject(GameObject* hit);
  static bool HasPointerHandler(const GameObject* object);

  // The object the held press of that pointer went to; null when it is up.
  GameObject* pressed(int pointerId = 0) const;
  // Where the last press went and what its release clicked, as instance ids
  // (0: nothing), so they still tell after the object is gone. For the script
  // driver's report.
  uint64_t lastPressedId() const { return lastPressedId_; }
  uint64_t lastClickedId() const { return lastClickedId_; }

  // Canvases back to front (called by Canvas).
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Resort();
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
  uint64_t NextEnableSerial() { return ++enableSerial_; }

  // Every active graphic in draw order (back to front), for the renderer.
  template <class F>
  void ForEachGraphic(F&& f) const;

 private:
  struct Press {
    int pointerId;
    Ref<GameObject> pressed;
    PointerEventData event;
  };
  void PressAt(const Pointer& p);
  void Release(const Pointer& p);
  void Drag(Press& press, const Pointer& p);
  Press* PressOf(int pointerId);
  // Sends the release of `press` (and its click when `mayClick` and the
  // pointer is still over the object) and forgets it.
  void EndPress(int pointerId, Vector2 at, bool mayClick);
  static bool LetsGoWhenLeft(const GameObject* object);
  static bool FarOff(const GameObject* object, Vector2 screen);
  template <class Hook>
  void Send(GameObject* target, Hook hook);
  static Graphic* RaycastUnder(GameObject* object, Vector2 screen);
  template <class F>
  static void VisitGraphics(GameObject* object, F& f);

  std::vector<Ref<Canvas>> canvases_;  // sorted back to front
  uint64_t enableSerial_ = 0;
  std::vector<Press> presses_;
  uint64_t lastPressedId_ = 0, lastClickedId_ = 0;
};

template <class F>
void UiSystem::ForEachGraphic(F&& f) const {
  for (const Ref<Canvas>& c : canvases_) {
    // A nested canvas is drawn as part of the outer one.
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) VisitGraphics(c->gameObject(), f);
  }
}

template <class F>
void UiSystem::VisitGraphics(GameObject* object, F& f) {
  if (!object->activeInHierarchy()) return;
  for (auto& c : object->components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) f(*g);
  }
  for (auto& child : object->children()) VisitGraphics(child.get(), f);
}

}  // namespace busway
