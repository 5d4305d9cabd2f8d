#pragma once
// What a component implements to take pointer events from the UI system.
//
// The system hits the topmost raycast target under the pointer and walks up
// from it to the first object with a pointer handler; every enabled handler on
// that object gets the press, its release and, when the release lands on the
// same object, the click. Handlers decide for themselves what interactable
// means (Button refuses clicks while it is not interactable).
//
// Every pointer (the mouse, each finger) presses on its own: a handler gets
// the events of each press that went down on it, told apart by pointerId.

#include "engine/core/math.h"

namespace busway {

class GameObject;

struct PointerEventData {
  Vector2 position;       // screen pixels, origin at the bottom-left, y up
  Vector2 pressPosition;  // where the current press began
  Vector2 delta;          // movement since the last frame
  GameObject* pressed = nullptr;  // the object the press went to
  int pointerId = 0;              // which pointer (Pointer::id): the mouse 0, fingers from 1
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  // Every frame the held pointer moves, to the pressed object.
  virtual void OnDrag(const PointerEventData&) {}
  // A control held rather than clicked (a driving pad) says yes: a pointer
  // that slides off it lets go there, with a release and no click.
  virtual bool LetsGoWhenLeft() const { return false; }
};

}  // namespace busway
