#pragma once
// What a component implements to take pointer events from the UI system.
//
// The system hits the topmost raycast target under the pointer and walks up
// from it to the first object with a pointer handler; every enabled handler on
// that object gets the press, its release and, when the release lands on the
// same object, the click. Handlers decide for themselves what interactable
// means (Button refuses clicks while it is not interactable).

#include "engine/core/math.h"

namespace busway {

class GameObject;

struct PointerEventData {
  Vector2 position;       // screen pixels, origin at the bottom-left, y up
  Vector2 pressPosition;  // where the current press began
  Vector2 delta;          // movement since the last frame
  GameObject* pressed = nullptr;  // the object the press went to
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  // Every frame the held pointer moves, to the pressed object.
  virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace busway
