/*
 * Pointer clicks and clicks from code both go through Click, which checks interactability at that
 * moment before any handler runs.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace busway {

bool Button::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace busway
