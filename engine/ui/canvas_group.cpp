/*
 * Answers what the groups on an object and its ancestors add up to, walking the parent chain on
 * each call with no cached result. The walks start at the object itself and end early at a group
 * that ignores its parents.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace busway {
namespace {
// The group that counts on one object: a disabled group is no group.
const CanvasGroup* GroupOn(const GameObject* o) {
  auto* g = o->GetComponent<CanvasGroup>();
  return g && g->enabled() ? g : nullptr;
}
}  // namespace

void CanvasGroup::set_alpha(float a) {
  if (std::isnan(a)) {
    Log::Warning("CanvasGroup on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "\": alpha NaN refused");
    return;
  }
  alpha_ = Mathf::Clamp01(a);
}

float CanvasGroup::AlphaAt(const GameObject* object) {
  float alpha = 1.0f;
  for (const GameObject* o = object; o; o = o->parent()) {
    if (const CanvasGroup* g = GroupOn(o)) {
      // The group's own alpha goes in before the break, so ignoring parents drops only what lies
      // above: 0.5 inside 0.5 gives 0.25, but 0.5 when the inner group ignores its parents.
      alpha *= g->alpha_;
      if (g->ignoreParentGroups_) break;
    }
  }
  return alpha;
}

const CanvasGroup* CanvasGroup::BlockingInteraction(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (const CanvasGroup* g = GroupOn(o)) {
      if (!g->interactable_) return g;
      if (g->ignoreParentGroups_) break;
    }
  }
  return nullptr;
}

bool CanvasGroup::InteractableAt(const GameObject* object) { return BlockingInteraction(object) == nullptr; }

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (const CanvasGroup* g = GroupOn(o)) {
      if (!g->blocksRaycasts_) return false;
      if (g->ignoreParentGroups_) break;
    }
  }
  return true;
}

}  // namespace busway
